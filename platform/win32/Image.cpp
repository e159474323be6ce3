// Pictures: a 32-bit BMP with alpha, drawn by GDI alone and scaled down proportionally to the frame. GDI+ would
// decode and scale a PNG, but starting it (and the codecs and COM apartment it brings) costs the start form more
// than all of its other controls but the combo boxes.
#include "platform/win32/Paint.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ui {

namespace {

// The picture's pixels, premultiplied by their alpha, top row first, 0xAARRGGBB.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

std::uint32_t Read32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// The pixels of a BMP file of 32 bits a pixel with alpha, as ImageMagick writes one: BI_BITFIELDS with the masks
// of B, G, R, A in that byte order (or BI_RGB, whose fourth byte is then taken for alpha). Empty for any other file.
Pixels Decode(const unsigned char* data, std::size_t size)
{
    constexpr std::size_t FileHeader = 14;
    if (size < FileHeader + 40 || data[0] != 'B' || data[1] != 'M')
        return {};
    const unsigned char* info = data + FileHeader;
    const std::uint32_t infoSize = Read32(info);
    const auto width = static_cast<std::int32_t>(Read32(info + 4));
    const auto height = static_cast<std::int32_t>(Read32(info + 8));
    const unsigned bits = info[14] | unsigned(info[15]) << 8;
    const std::uint32_t compression = Read32(info + 16);
    const std::uint32_t offset = Read32(data + 10);
    if (bits != 32 || width <= 0 || height == 0 || width > 4096 || height > 4096 || height < -4096)
        return {};
    if (compression == BI_BITFIELDS) {
        const std::size_t masks = infoSize >= 56 ? FileHeader + 40 : FileHeader + infoSize;
        if (masks + 16 > size || Read32(data + masks) != 0x00FF0000 || Read32(data + masks + 4) != 0x0000FF00 ||
            Read32(data + masks + 8) != 0x000000FF || (infoSize >= 56 && Read32(data + masks + 12) != 0xFF000000))
            return {};
    } else if (compression != BI_RGB) {
        return {};
    }
    const int rows = height < 0 ? -height : height;
    const std::size_t stride = std::size_t(width) * 4;
    if (offset > size || (size - offset) / stride < std::size_t(rows))
        return {};
    Pixels pixels{width, rows, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(rows))};
    for (int y = 0; y < rows; ++y) {
        const unsigned char* row = data + offset + stride * std::size_t(height < 0 ? y : rows - 1 - y);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row + std::size_t(x) * 4;
            const unsigned a = p[3];
            const auto premultiplied = [a](unsigned c) { return (c * a + 127) / 255; };
            pixels.argb[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                std::uint32_t(a) << 24 | premultiplied(p[2]) << 16 | premultiplied(p[1]) << 8 | premultiplied(p[0]);
        }
    }
    return pixels;
}

// The picture at a smaller size, each pixel the average of the area of the picture it covers.
Pixels Reduced(const Pixels& from, int width, int height)
{
    if (width == from.width && height == from.height)
        return from;
    Pixels to{width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height))};
    const double sx = double(from.width) / width;
    const double sy = double(from.height) / height;
    for (int y = 0; y < height; ++y) {
        const double y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx;
            double sum[4] = {0, 0, 0, 0};
            double area = 0;
            for (int v = int(y0); v < from.height && v < y1; ++v) {
                const double h = std::min(y1, v + 1.0) - std::max(y0, double(v));
                for (int u = int(x0); u < from.width && u < x1; ++u) {
                    const double w = (std::min(x1, u + 1.0) - std::max(x0, double(u))) * h;
                    const std::uint32_t p = from.argb[std::size_t(v) * std::size_t(from.width) + std::size_t(u)];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += w * double((p >> (8 * c)) & 0xFF);
                    area += w;
                }
            }
            std::uint32_t p = 0;
            for (int c = 0; c < 4; ++c)
                p |= std::uint32_t(std::min(255.0, sum[c] / area + 0.5)) << (8 * c);
            to.argb[std::size_t(y) * std::size_t(width) + std::size_t(x)] = p;
        }
    }
    return to;
}

class ImageWindow final : public PaintedWindow {
public:
    ImageWindow(Control& parent, Rect bounds) : PaintedWindow(&parent.native())
    {
        CreateChild(ImageClass, WS_VISIBLE, 0, bounds);
        // A picture is a backdrop: the controls beside it that it overlaps stay in front of it.
        SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ~ImageWindow() override { Forget(); }

    void SetPicture(Pixels pixels)
    {
        Forget();
        picture_ = std::move(pixels);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    bool HasPicture() const { return !picture_.argb.empty(); }

private:
    void Forget()
    {
        if (shown_)
            DeleteObject(shown_);
        shown_ = nullptr;
    }

    // The picture as the frame shows it, made once for the frame's size.
    HBITMAP Shown(int width, int height)
    {
        if (shown_ && shownWidth_ == width && shownHeight_ == height)
            return shown_;
        Forget();
        const Pixels pixels = Reduced(picture_, width, height);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        shown_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (shown_)
            std::memcpy(bits, pixels.argb.data(), pixels.argb.size() * sizeof(std::uint32_t));
        shownWidth_ = width;
        shownHeight_ = height;
        return shown_;
    }

    void Paint(HDC dc) override
    {
        FillBackground(*this, dc);
        if (!HasPicture())
            return;
        RECT client;
        GetClientRect(hwnd, &client);
        const double width = picture_.width;
        const double height = picture_.height;
        double scale = 1.0;
        if (width > client.right || height > client.bottom)
            scale = std::min(client.right / width, client.bottom / height);
        const int w = std::max(1, static_cast<int>(width * scale + 0.5));
        const int h = std::max(1, static_cast<int>(height * scale + 0.5));
        HBITMAP bitmap = Shown(w, h);
        if (!bitmap)
            return;
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(source, bitmap);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc, (client.right - w) / 2, (client.bottom - h) / 2, w, h, source, 0, 0, w, h, blend);
        SelectObject(source, previous);
        DeleteDC(source);
    }

    Pixels picture_;
    HBITMAP shown_ = nullptr;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
};

} // namespace

Image::Image(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), std::make_unique<ImageWindow>(parent, bounds))
{
}

void Image::SetPicture(const unsigned char* data, std::size_t size)
{
    As<ImageWindow>(*this).SetPicture(Decode(data, size));
}

bool Image::HasPicture() const { return As<ImageWindow>(*this).HasPicture(); }

} // namespace ui
