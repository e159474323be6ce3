// The fair floor of the Windows start-up: a plain Win32 program that makes the start form's own controls with the
// system's calls alone — its two panels, seven labels, the emblem, the date, the five drop-down lists with their
// items and the two buttons, at the same places and in the same fonts and colours — and nothing else: no form
// layer, no other form. Built with the program's toolchain and its manifest, so that the themed controls come from
// the same library.
#include "catalogue/Profile.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The emblem as the Windows build embeds it: a 32-bit BMP with alpha.
extern const unsigned char Emblem[];
extern const std::size_t EmblemSize;

namespace {

constexpr COLORREF Navy = RGB(0, 0, 128);
constexpr int ClientWidth = 481, ClientHeight = 354;
// Replaced by the screen's value at the start of wWinMain; a Px call made before that would scale
// for 96 dpi.
int dpi = 96;
HBRUSH whiteBrush = nullptr;
HBRUSH formBrush = nullptr;
// Stays null, with both sizes 0, when LoadEmblem cannot create the bitmap; EmblemProc then draws
// nothing.
HBITMAP emblem = nullptr;
int emblemWidth = 0, emblemHeight = 0;

// Layout units are pixels at 96 dpi, and MulDiv rounds to the nearest: at 120 dpi, 41 becomes
// 51.25 and so 51.
int Px(int layout) { return MulDiv(layout, dpi, 96); }

// Relies on wchar_t being 16 bits wide, as on Windows. The length is lost, so the text must end
// with a zero; Combo copies each item into a string for that reason.
const wchar_t* Wide(std::u16string_view text) { return reinterpret_cast<const wchar_t*>(text.data()); }

// A negative height asks for the character height; a positive one would include the internal
// leading and give smaller letters.
HFONT Font(int pixels)
{
    return CreateFontW(-Px(pixels), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
}

// Takes position and size in layout units and scales them itself, so callers must not apply Px
// first. A null font skips WM_SETFONT, as for the panels and the emblem, which show no text of
// their own.
HWND Child(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style, DWORD exStyle, int x, int y,
           int w, int h, HFONT font)
{
    HWND child = CreateWindowExW(exStyle, windowClass, text, style | WS_CHILD | WS_VISIBLE, Px(x), Px(y), Px(w), Px(h),
                                 parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (font)
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

// A label sized to its text, as the form's labels are.
void Label(HWND parent, const wchar_t* text, int x, int y, HFONT font)
{
    // Created with no size, then measured and resized. The measured extent is already in device
    // pixels, so it goes to SetWindowPos without Px.
    HWND label = Child(parent, L"STATIC", text, SS_LEFT | SS_NOPREFIX, 0, x, y, 0, 0, font);
    HDC dc = GetDC(label);
    // A DC from GetDC starts with the system font whatever WM_SETFONT set, so the label's font is
    // selected for measuring and the old one put back before release.
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The height of 300 covers the dropped-down list as well; the system sizes the closed field from
// the font.
HWND Combo(HWND parent, int x, int y, int w, HFONT font, const auto& items, int selected, bool enabled)
{
    HWND box = Child(parent, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, x, y, w, 300, font);
    // Drawing is off while the items are added, so that the box is not redrawn for each one.
    SendMessageW(box, WM_SETREDRAW, FALSE, 0);
    for (std::u16string_view item : items) {
        const std::u16string text(item); // the list's items end with a zero
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(text)));
    }
    SendMessageW(box, WM_SETREDRAW, TRUE, 0);
    // A selection of -1 clears the field and leaves the box blank.
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    EnableWindow(box, enabled);
    return box;
}

// The emblem's pixels premultiplied by their alpha, as the system blends them.
void LoadEmblem()
{
    // Emblem must be a whole BMP file: file header, info header, then the pixels at bfOffBits. The
    // pixels are read as four bytes each, alpha last.
    const auto* file = reinterpret_cast<const BITMAPFILEHEADER*>(Emblem);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(Emblem + sizeof(BITMAPFILEHEADER));
    void* bits = nullptr;
    BITMAPINFO top{};
    top.bmiHeader = info->bmiHeader;
    // Only the basic header is copied, though the file's may be longer, so size and compression
    // are rewritten to describe just what top holds.
    top.bmiHeader.biCompression = BI_RGB;
    top.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // The height keeps its sign, so the rows run in the same order as in the file and can be
    // copied straight through.
    emblem = CreateDIBSection(nullptr, &top, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!emblem)
        return;
    emblemWidth = info->bmiHeader.biWidth;
    // A negative height marks a bitmap stored from the top row down; drawing needs the plain count
    // of rows.
    emblemHeight = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    const auto* from = reinterpret_cast<const unsigned char*>(Emblem + file->bfOffBits);
    auto* to = static_cast<unsigned char*>(bits);
    // Rows of 32-bit pixels need no padding, so one index runs over the whole image.
    for (std::size_t i = 0; i < std::size_t(emblemWidth) * std::size_t(emblemHeight); ++i) {
        // AC_SRC_ALPHA expects colours already multiplied by alpha. Adding 127 rounds to the
        // nearest: colour 101 at alpha 128 gives (12928 + 127) / 255 = 51, where plain division
        // would give 50.
        const unsigned a = from[4 * i + 3];
        for (int c = 0; c < 3; ++c)
            to[4 * i + c] = static_cast<unsigned char>((from[4 * i + c] * a + 127) / 255);
        to[4 * i + 3] = static_cast<unsigned char>(a);
    }
}

LRESULT CALLBACK EmblemProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(window, message, wParam, lParam);
    // BeginPaint also validates the window's dirty region; without it WM_PAINT would keep coming.
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT r;
    GetClientRect(window, &r);
    if (emblem && emblemWidth > 0 && emblemHeight > 0) {
        // Proportionally into the frame, as the form shows it.
        int w = r.right, h = MulDiv(r.right, emblemHeight, emblemWidth);
        // Fitted to the width first, then to the height if that is too tall. In the 105 by 97
        // frame a square image would start as 105 by 105, shrink to 97 by 97 and be drawn 4 pixels
        // from the left.
        if (h > r.bottom) {
            h = r.bottom;
            w = MulDiv(r.bottom, emblemWidth, emblemHeight);
        }
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, emblem);
        SetStretchBltMode(dc, HALFTONE);
        // The constant alpha of 255 adds no fading, leaving the blend to each pixel's own alpha.
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc, (r.right - w) / 2, (r.bottom - h) / 2, w, h, source, 0, 0, emblemWidth, emblemHeight, blend);
        // The bitmap is taken out of the DC before the DC is deleted, so it can be selected again
        // at the next paint.
        SelectObject(source, old);
        DeleteDC(source);
    }
    EndPaint(window, &paint);
    return 0;
}

// A white panel with its bevels; its labels are navy on white.
LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT r;
        GetClientRect(window, &r);
        // Nonzero user data means a sunken panel. wWinMain sets it after creating the lower panel
        // and before the form is shown; the upper one keeps the initial 0.
        DrawEdge(dc, &r, GetWindowLongPtrW(window, GWLP_USERDATA) ? EDGE_SUNKEN : BDR_RAISEDINNER, BF_RECT);
        EndPaint(window, &paint);
        return 0;
    }
    // Sent to a static control's direct parent, so the title's request arrives here and not in
    // FormProc. The back colour fills behind the letters and the returned brush the rest; both
    // must be white.
    case WM_CTLCOLORSTATIC:
        SetTextColor(reinterpret_cast<HDC>(wParam), Navy);
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(whiteBrush);
    // Buttons notify their direct parent, so the panel passes the message on to the form.
    case WM_COMMAND:
        return SendMessageW(GetParent(window), message, wParam, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, Navy);
        wchar_t name[16] = {};
        GetClassNameW(reinterpret_cast<HWND>(lParam), name, 16);
        // The message alone does not tell labels from fields: a read-only edit, like the date,
        // also sends WM_CTLCOLORSTATIC. The class name decides, compared without case because the
        // system may report it as "Static".
        const bool field = lstrcmpiW(name, L"STATIC") != 0;
        SetBkColor(dc, field ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_3DHIGHLIGHT));
        return reinterpret_cast<LRESULT>(field ? GetSysColorBrush(COLOR_WINDOW) : formBrush);
    }
    case WM_DESTROY:
        // Makes GetMessageW return 0, which ends the loop in wWinMain.
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    // Read before any font or window is made, since Px scales them all by it.
    HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    whiteBrush = CreateSolidBrush(RGB(255, 255, 255));
    // A system brush, which the program must not delete. Both brushes must exist before the
    // classes below that use them are registered.
    formBrush = GetSysColorBrush(COLOR_3DHIGHLIGHT);

    WNDCLASSW windowClass{};
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpfnWndProc = FormProc;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hbrBackground = formBrush;
    windowClass.lpszClassName = L"FloorForm";
    RegisterClassW(&windowClass);
    // The same structure serves all three classes, so the form's icon is cleared before the child
    // classes are registered.
    windowClass.hIcon = nullptr;
    windowClass.lpfnWndProc = PanelProc;
    windowClass.hbrBackground = whiteBrush;
    windowClass.lpszClassName = L"FloorPanel";
    RegisterClassW(&windowClass);
    windowClass.lpfnWndProc = EmblemProc;
    windowClass.hbrBackground = formBrush;
    windowClass.lpszClassName = L"FloorEmblem";
    RegisterClassW(&windowClass);

    // Without WS_VISIBLE the form stays hidden until its controls exist; WS_CLIPCHILDREN keeps its
    // background from being painted over them.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    // AdjustWindowRect grows the client rectangle outwards, so left and top turn negative and the
    // outer size is a difference: with 3-pixel borders, 481 becomes -3 to 484, a width of 487.
    RECT frame{0, 0, Px(ClientWidth), Px(ClientHeight)};
    AdjustWindowRect(&frame, style, FALSE);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    HWND form = CreateWindowExW(
        0, L"FloorForm", L"Программа электронного анкетирования", style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
        (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr, nullptr, instance, nullptr);

    // Controls do not own or copy a font set by WM_SETFONT, so these must stay alive as long as
    // the windows do.
    HFONT font13 = Font(13), font12 = Font(12), font11 = Font(11);
    LoadEmblem();
    HWND panel1 = Child(form, L"FloorPanel", L"", WS_CLIPCHILDREN, 0, 0, 0, ClientWidth, 41, nullptr);
    Child(panel1, L"STATIC", L"Пожалуйста, заполните все поля для начала работы", SS_CENTER | SS_NOPREFIX, 0, 0, 0,
          ClientWidth, 41, font13);
    Child(form, L"FloorEmblem", L"", 0, 0, 16, 40, 105, 97, nullptr);
    Label(form, L"Дата", 286, 88, font13);
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t date[64] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, 64);
    Child(form, L"EDIT", date, ES_AUTOHSCROLL | ES_READONLY, WS_EX_CLIENTEDGE, 330, 83, 89, 24, font13);
    Label(form, L"Территория", 15, 144, font13);
    HWND territory = Combo(form, 104, 136, 316, font13, Territories, -1, true);
    Label(form, L"Анкета", 47, 183, font13);
    Combo(form, 104, 176, 316, font11, AnketaItems, 3, false);
    Label(form, L"Категория", 26, 224, font13);
    Combo(form, 104, 216, 121, font13, CategoryItems, 2, false);
    Label(form, L"Возраст", 272, 224, font13);
    Combo(form, 336, 216, 84, font12, std::vector<std::u16string_view>{}, -1, false);
    Label(form, L"Ребёнок посещал  д/сад", 242, 262, font11);
    Combo(form, 376, 253, 44, font11, KinderGardenItems, -1, false);
    HWND panel2 = Child(form, L"FloorPanel", L"", WS_CLIPCHILDREN, 0, 0, 297, ClientWidth, 57, nullptr);
    SetWindowLongPtrW(panel2, GWLP_USERDATA, 1); // lowered
    Child(panel2, L"BUTTON", L"Начать анкетирование", BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 16, 13, 241, 33, font13);
    Child(panel2, L"BUTTON", L"Выход", BS_PUSHBUTTON | WS_TABSTOP, 0, 360, 13, 105, 33, font13);

    ShowWindow(form, show);
    // Comes after ShowWindow, because activating the form gives the focus to the form itself.
    SetFocus(territory);
    UpdateWindow(form);

    MSG message;
    // The comparison with 0 also ends the loop on -1, which GetMessageW returns on an error.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Handles dialog keys such as Tab. A message it has processed is already dispatched and
        // must not be dispatched again.
        if (IsDialogMessageW(form, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
