// Pictures: a PNG decoded by GDI+, shown scaled down proportionally to the frame.
#include "platform/win32/Paint.h"

#include <algorithm>
#include <memory>

#include <gdiplus.h>
#include <objidl.h>
#include <shlwapi.h>

namespace ui {

namespace {

void EnsureGdiplus()
{
    static bool started = false;
    if (started)
        return;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
}

// A copy of the decoded picture, so that it no longer needs the data it came from; null if it does not decode.
std::unique_ptr<Gdiplus::Bitmap> Decode(const unsigned char* data, std::size_t size)
{
    IStream* stream = SHCreateMemStream(data, static_cast<UINT>(size));
    if (!stream)
        return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> picture;
    std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream));
    if (decoded && decoded->GetLastStatus() == Gdiplus::Ok && decoded->GetWidth() > 0 && decoded->GetHeight() > 0) {
        auto copy = std::make_unique<Gdiplus::Bitmap>(static_cast<INT>(decoded->GetWidth()),
                                                      static_cast<INT>(decoded->GetHeight()), PixelFormat32bppPARGB);
        if (copy->GetLastStatus() == Gdiplus::Ok) {
            Gdiplus::Graphics g(copy.get());
            g.DrawImage(decoded.get(), 0, 0, static_cast<INT>(decoded->GetWidth()),
                        static_cast<INT>(decoded->GetHeight()));
            picture = std::move(copy);
        }
    }
    decoded.reset();
    stream->Release();
    return picture;
}

class ImageWindow final : public PaintedWindow {
public:
    ImageWindow(Control& parent, Rect bounds) : PaintedWindow(&parent.native())
    {
        CreateChild(ImageClass, WS_VISIBLE, 0, bounds);
        // A picture is a backdrop: the controls beside it that it overlaps stay in front of it.
        SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    std::unique_ptr<Gdiplus::Bitmap> picture;

private:
    void Paint(HDC dc) override
    {
        FillBackground(*this, dc);
        if (!picture)
            return;
        RECT client;
        GetClientRect(hwnd, &client);
        const double width = picture->GetWidth();
        const double height = picture->GetHeight();
        double scale = 1.0;
        if (width > client.right || height > client.bottom)
            scale = std::min(client.right / width, client.bottom / height);
        const int w = static_cast<int>(width * scale + 0.5);
        const int h = static_cast<int>(height * scale + 0.5);
        Gdiplus::Graphics graphics(dc);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
        graphics.DrawImage(picture.get(), Gdiplus::Rect((client.right - w) / 2, (client.bottom - h) / 2, w, h));
    }
};

} // namespace

Image::Image(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), std::make_unique<ImageWindow>(parent, bounds))
{
}

void Image::SetPicture(const unsigned char* data, std::size_t size)
{
    auto& image = As<ImageWindow>(*this);
    image.picture.reset();
    EnsureGdiplus();
    image.picture = Decode(data, size);
    InvalidateRect(image.hwnd, nullptr, TRUE);
}

bool Image::HasPicture() const { return As<ImageWindow>(*this).picture != nullptr; }

} // namespace ui
