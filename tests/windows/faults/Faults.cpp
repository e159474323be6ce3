// Faults of the Win32 backend that only show on a real screen, each a case on a form shown modally while run.sh
// plays the person's part under Wine. For every showing the program writes to faults.log the form's caption, then
// what the driver is to do there (at screen positions taken from the controls); a case ends when the driver
// presses the form's "Дальше" (or the dialog's own button); the program then checks what it saw and writes the
// case's outcome. The last line sums them up; the exit status is 1 when a case failed.
//
// Usage: anketa-faults [--layout [--pictures] | TEXT]
//   TEXT      runs only the cases whose name holds it
//   --layout  no cases: shows the program's forms one after the other and writes, for each, the place, size and
//             font of every window in it at the screen's resolution (run.sh compares two resolutions); with
//             --pictures, has a picture of the screen taken while the start form and the questionnaire are up.
#include "engine/AnswerForm.h"
#include "engine/Otvet.h"
#include "platform/Dialogs.h"
#include "start/FolderCheck.h"
#include "start/TestUnit.h"
#include "windows/Driver.h"
#include "windows/Input.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using driver::Case;
using driver::Drive;
using driver::Faults;
using driver::Plan;
using driver::PutOnClipboard;
using driver::Say;
using driver::Text;
using driver::Utf8;
using driver::WindowOf;

std::string Utf8(const std::wstring& s) { return Utf8(ui::String(s.begin(), s.end())); }

// The system's calling convention, which a lambda does not have on 32-bit Windows.
BOOL CALLBACK CollectWindow(HWND h, LPARAM p)
{
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
}

// The child windows of a form of this program, shown or not yet, found by its caption, in the order the system keeps
// them.
std::vector<HWND> ChildWindows(const ui::Form& form)
{
    const ui::String caption = form.Caption();
    HWND top = FindWindowW(nullptr, std::wstring(caption.begin(), caption.end()).c_str());
    std::vector<HWND> found;
    EnumChildWindows(top, CollectWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring ClassOf(HWND h)
{
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
}

// The first child window of the form of a system class.
HWND FirstOfClass(const ui::Form& form, const wchar_t* windowClass)
{
    for (HWND h : ChildWindows(form))
        if (_wcsicmp(ClassOf(h).c_str(), windowClass) == 0)
            return h;
    return nullptr;
}

// The colours of a window's pixels as they are on the screen now, row by row.
std::vector<COLORREF> Pixels(HWND h, int& width, int& height)
{
    RECT area;
    GetClientRect(h, &area);
    width = area.right;
    height = area.bottom;
    std::vector<COLORREF> pixels;
    HDC window = GetDC(h);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, window, 0, 0, SRCCOPY);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(GetPixel(memory, x, y));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(h, window);
    return pixels;
}

// Pixels of a window close to navy, the text colour the forms give their boxes.
int NavyPixels(HWND h)
{
    int width = 0, height = 0, navy = 0;
    for (COLORREF c : Pixels(h, width, height))
        navy += GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) > 90 && GetBValue(c) < 180;
    return navy;
}

// WCAG 2.1's contrast ratio of two colours, 1 to 21.
double ContrastRatio(COLORREF a, COLORREF b)
{
    const auto luminance = [](COLORREF c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

COLORREF Colour(ui::Color c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// The smallest rectangle around the pixels of a colour, or an empty one.
RECT BoundsOf(const std::vector<COLORREF>& pixels, int width, COLORREF colour)
{
    RECT r{width, 1 << 20, -1, -1};
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] == colour) {
            const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
            r = {std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
                 std::max<LONG>(r.bottom, y + 1)};
        }
    return r.right < 0 ? RECT{} : r;
}

// What is wrong with a ticked check box as drawn: its border must stand out from the background around it by 3:1,
// and its navy mark lie inside the border; empty when it is right.
std::string TickedBoxFault(HWND box)
{
    int width = 0, height = 0;
    const std::vector<COLORREF> pixels = Pixels(box, width, height);
    if (pixels.empty())
        return "nothing drawn";
    const RECT border = BoundsOf(pixels, width, Colour(ui::BoxBorderColour));
    RECT mark{width, height, -1, -1};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const COLORREF c = pixels[i];
        if (GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) > 90) {
            const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
            mark = {std::min<LONG>(mark.left, x), std::min<LONG>(mark.top, y), std::max<LONG>(mark.right, x + 1),
                    std::max<LONG>(mark.bottom, y + 1)};
        }
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (IsRectEmpty(&border))
        return "no border of the border colour in the " + size + " box";
    if (ContrastRatio(Colour(ui::BoxBorderColour), pixels[0]) < 3)
        return "a border of less than 3:1 against the background";
    if (mark.right < 0)
        return "no mark in the ticked " + size + " box";
    if (mark.left <= border.left || mark.top <= border.top || mark.right >= border.right ||
        mark.bottom >= border.bottom)
        return "the mark (" + std::to_string(mark.left) + "," + std::to_string(mark.top) + "-" +
               std::to_string(mark.right) + "," + std::to_string(mark.bottom) + ") reaches out of its border (" +
               std::to_string(border.left) + "," + std::to_string(border.top) + "-" + std::to_string(border.right) +
               "," + std::to_string(border.bottom) + ") in the " + size + " box";
    return {};
}

// Pixels of the focus ring's colour in a window.
int FocusPixels(HWND h)
{
    int width = 0, height = 0, count = 0;
    for (COLORREF c : Pixels(h, width, height))
        count += c == Colour(ui::FocusColour);
    return count;
}

// How thick the focus ring is across the middle row of a window's pixels, from its left edge in.
int FocusRingThickness(const std::vector<COLORREF>& pixels, int width, int height)
{
    int thickness = 0;
    const std::size_t row = static_cast<std::size_t>(height / 2) * static_cast<std::size_t>(width);
    while (thickness < width && pixels[row + static_cast<std::size_t>(thickness)] == Colour(ui::FocusColour))
        ++thickness;
    return thickness;
}

// The rows of a window's pixels that hold anything but the colour of its top left pixel: the first and the last.
std::pair<int, int> InkRows(const std::vector<COLORREF>& pixels, int width)
{
    int first = -1, last = -1;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] != pixels[0]) {
            const int y = static_cast<int>(i) / width;
            if (first < 0)
                first = y;
            last = y;
        }
    return {first, last};
}

// A form with the button that ends the case.
class Sheet : public ui::Form {
public:
    Sheet() : ui::Form("Sheet") { SetClientSize(360, 240); }
    ui::Button Next{*this, "Next", {260, 205, 90, 25}, u"Дальше"};
    void Ends() { Next.SetModalResult(ui::ModalResult::Ok); }
};

// A memo's length
// ----------------

// The free-text dialog takes no more than its limit and says so; a memo without a limit takes far more than the
// edit control's own 30,000 characters.
void FreeTextDialogLimit()
{
    Case("free text: a long paste is cut at the limit and the dialog says so",
         [](Faults& faults, const std::string& caption) {
             TOtvetForm dialog;
             Drive(dialog, caption, [&](Plan& plan, int) {
                 PutOnClipboard(ui::String(::FreeTextLimit + 5000, u'ы'));
                 plan.Keys("ctrl+v");
                 plan.Click(dialog.Button1);
             });
             bool noticeShown = false;
             dialog.Button1.OnClick = [&] {
                 noticeShown = dialog.LimitLabel.Visible();
                 dialog.Button1Click();
             };
             dialog.ShowModal();
             faults.Expect("text", dialog.OtvetMemo.Text(), ui::String(::FreeTextLimit, u'ы'));
             faults.Expect("the notice was shown", noticeShown, true);
         });
    Case("memo: no limit but its own", [](Faults& faults, const std::string& caption) {
        Sheet sheet;
        sheet.Ends();
        ui::Memo memo(sheet, "Notes", {10, 10, 340, 120});
        memo.SetFocus();
        const ui::String text(40000, u'ы');
        Drive(sheet, caption, [&](Plan& plan, int) {
            PutOnClipboard(text);
            plan.Keys("ctrl+v");
            plan.Click(sheet.Next);
        });
        sheet.ShowModal();
        faults.Expect("text", memo.Text(), text);
    });
}

// A label taller than its text shows
// -----------------------------------

// An answer row's label: text taller than its 25 pixels shows its first line whole, as the label of that line
// alone shows it from the top.
void LabelShowsItsFirstLine()
{
    Case("label: text taller than the label shows its first line", [](Faults& faults, const std::string& caption) {
        Sheet sheet;
        sheet.Ends();
        const ui::Font font{u"MS Sans Serif", 13};
        ui::Label tall(sheet, "Tall", {31, 21, 300, 25}, u"Первая строка подписи\rвторая строка\rтретья строка");
        ui::Label first(sheet, "First", {31, 80, 300, 25}, u"Первая строка подписи");
        for (ui::Label* label : {&tall, &first}) {
            label->SetFont(font);
            label->SetTextColor(ui::colors::Navy);
            label->SetWordWrap(true);
        }
        tall.SetAlignment(ui::HAlign::Left, true);
        first.SetAlignment(ui::HAlign::Left, false);
        int differing = -1, inked = 0;
        sheet.Next.OnClick = [&] {
            int w = 0, h = 0, w2 = 0, h2 = 0;
            const std::vector<COLORREF> a = Pixels(WindowOf(sheet, tall), w, h);
            const std::vector<COLORREF> b = Pixels(WindowOf(sheet, first), w2, h2);
            differing = 0;
            for (std::size_t i = 0; i < std::size_t(w) * 13 && i < a.size() && i < b.size(); ++i) {
                differing += a[i] != b[i];
                inked += b[i] != b[0];
            }
        };
        Drive(sheet, caption, [&](Plan& plan, int) { plan.Click(sheet.Next); });
        sheet.ShowModal();
        faults.Expect("the first line has ink", inked > 0);
        faults.Expect("pixels of the first line that differ", differing, 0);
    });
}

// An answer's label of two lines shows both whole, where its row keeps its place (a row of the questionnaire: the
// label at 31, 50, 430 x 25), as the text shows with room enough, even where the label of the row below has two
// lines as well and reaches up into the gap between them.
void LabelShowsTwoLines()
{
    Case("label: an answer of two lines shows both whole", [](Faults& faults, const std::string& caption) {
        Sheet sheet;
        sheet.Ends();
        sheet.SetClientSize(480, 240);
        sheet.SetBackground(ui::colors::White);
        const ui::String text =
            u"способствует формированию самостоятельности, инициативы, развивает гражданские качества";
        ui::Label label(sheet, "Answer", {31, 50, 430, 25}, text);
        ui::Label below(sheet, "Below", {31, 79, 430, 25}, text);
        for (ui::Label* l : {&label, &below}) {
            l->SetFont({u"MS Sans Serif", 13});
            l->SetTextColor(ui::colors::Navy);
            l->SetAlignment(ui::HAlign::Left, true);
            l->SetWordWrap(true);
        }
        std::pair<int, int> shown{-1, -1}, room{-1, -1};
        sheet.Next.OnClick = [&] {
            int w = 0, h = 0;
            const std::vector<COLORREF> pixels = Pixels(WindowOf(sheet, label), w, h);
            shown = InkRows(pixels, w);
            HDC screen = GetDC(nullptr);
            HDC memory = CreateCompatibleDC(screen);
            HBITMAP bitmap = CreateCompatibleBitmap(screen, 430, 200);
            HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
            HFONT font =
                CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
            HGDIOBJ oldFont = SelectObject(memory, font);
            RECT all{0, 0, 430, 200};
            FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            RECT place{0, 10, 430, 200};
            const std::wstring wide(text.begin(), text.end());
            DrawTextW(memory, wide.c_str(), static_cast<int>(wide.size()), &place, DT_WORDBREAK | DT_NOPREFIX);
            std::vector<COLORREF> reference;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 430; ++x)
                    reference.push_back(GetPixel(memory, x, y));
            room = InkRows(reference, 430);
            SelectObject(memory, oldFont);
            DeleteObject(font);
            SelectObject(memory, oldBitmap);
            DeleteObject(bitmap);
            DeleteDC(memory);
            ReleaseDC(nullptr, screen);
        };
        Drive(sheet, caption, [&](Plan& plan, int) { plan.Click(sheet.Next); });
        sheet.ShowModal();
        const ui::Rect placed = label.Bounds();
        faults.Expect("the label's place",
                      std::to_string(placed.Left) + " " + std::to_string(placed.Top) + " " +
                          std::to_string(placed.Width) + " " + std::to_string(placed.Height),
                      std::string("31 50 430 25"));
        faults.Expect("the text has two lines", room.second - room.first > 13);
        faults.Expect("rows of ink shown", shown.second - shown.first, room.second - room.first);
    });
}

// The focus shows from the moment a form shows, before any key, as a ring unlike the default button's frame.
void FocusShownFromTheStart()
{
    Case("focus: shown from the start, unlike the default button", [](Faults& faults, const std::string& caption) {
        Sheet sheet;
        sheet.Ends();
        sheet.SetBackground(ui::colors::White);
        ui::CheckBox box(sheet, "Box", {10, 24, 17, 17});
        ui::Button other(sheet, "Other", {10, 120, 137, 33}, u"Предыдущий");
        ui::Button standard(sheet, "Default", {160, 120, 137, 33}, u"Следующий");
        ui::ComboBox combo(sheet, "Combo", {10, 60, 200, 0});
        combo.SetItems({u"Первый", u"Второй"});
        combo.SetItemIndex(1);
        for (ui::Button* b : {&other, &standard})
            b->SetFont({u"MS Sans Serif", 13});
        standard.SetDefault(true);
        box.SetFocus();
        int onBox = -1, onDefault = -1, onOther = -1, onOtherFocused = -1, onBoxAfter = -1, onCombo = -1;
        int comboRing = -1, onComboAfter = -1;
        bool comboAsBefore = false;
        // A right click on the box moves no focus and reveals none: the mouse-up handler looks at the form as it
        // showed itself.
        box.OnMouseUp = [&](ui::MouseButton) {
            HWND comboWindow = WindowOf(sheet, combo);
            int width = 0, height = 0;
            const std::vector<COLORREF> comboBefore = Pixels(comboWindow, width, height);
            onBox = FocusPixels(WindowOf(sheet, box));
            onDefault = FocusPixels(WindowOf(sheet, standard));
            onOther = FocusPixels(WindowOf(sheet, other));
            onCombo = FocusPixels(comboWindow);
            combo.SetFocus();
            UpdateWindow(comboWindow);
            comboRing = FocusRingThickness(Pixels(comboWindow, width, height), width, height);
            other.SetFocus();
            for (HWND h : {WindowOf(sheet, other), WindowOf(sheet, box), comboWindow})
                UpdateWindow(h);
            onOtherFocused = FocusPixels(WindowOf(sheet, other));
            onBoxAfter = FocusPixels(WindowOf(sheet, box));
            onComboAfter = FocusPixels(comboWindow);
            comboAsBefore = Pixels(comboWindow, width, height) == comboBefore;
        };
        Drive(sheet, caption, [&](Plan& plan, int) {
            plan.Click(box, 3);
            plan.Click(sheet.Next);
        });
        sheet.ShowModal();
        faults.Expect("a ring on the focused box", onBox > 0);
        faults.Expect("ring pixels on the default button", onDefault, 0);
        faults.Expect("ring pixels on the other button", onOther, 0);
        faults.Expect("a ring on the button once focused", onOtherFocused > 0);
        faults.Expect("ring pixels on the box once it lost the focus", onBoxAfter, 0);
        faults.Expect("ring pixels on the unfocused combo box", onCombo, 0);
        faults.Expect("a ring of 2 pixels or more on the focused combo box", comboRing >= 2);
        faults.Expect("ring pixels on the combo box once it lost the focus", onComboAfter, 0);
        faults.Expect("the combo box as it was before the focus", comboAsBefore);
    });
}

// A list closed without a pick
// ----------------------------

enum class Close { Escape, ClickOutside, Return };

struct CloseCase {
    const char* name;
    Close close;
    int after; // the selection afterwards
    bool changed;
};

const std::vector<CloseCase> CloseCases{
    {"Escape keeps the earlier choice", Close::Escape, 4, false},
    {"a click outside keeps the earlier choice", Close::ClickOutside, 4, false},
    {"Enter picks the item under the pointer", Close::Return, 13, true},
};

// Territory 5 chosen, the list opened, the pointer over item 14: how the list is closed decides.
void ListClosed(const CloseCase& c)
{
    Case("combo box: " + std::string(c.name), [&](Faults& faults, const std::string& caption) {
        Sheet sheet;
        sheet.Ends();
        ui::ComboBox combo(sheet, "Combo", {10, 10, 200, 0});
        for (int i = 1; i <= 20; ++i)
            combo.AddItem(u"Территория " + Text(std::to_string(i)));
        combo.SetItemIndex(4);
        std::vector<int> changes;
        combo.OnChange = [&] { changes.push_back(combo.ItemIndex()); };
        Drive(sheet, caption, [&](Plan& plan, int) {
            // A box on a hidden form takes its font when it is first measured or shown.
            static_cast<void>(combo.Bounds());
            const int itemHeight =
                static_cast<int>(SendMessageW(FirstOfClass(sheet, L"ComboBox"), CB_GETITEMHEIGHT, 0, 0));
            plan.Click(combo);
            plan.HoverListItem(13, itemHeight);
            if (c.close == Close::Escape)
                plan.Keys("Escape");
            else if (c.close == Close::Return)
                plan.Keys("Return");
            else
                plan.ClickOnForm(300, 120);
            plan.Click(sheet.Next);
        });
        sheet.ShowModal();
        faults.Expect("selection", combo.ItemIndex(), c.after);
        faults.Expect("change handler runs", int(changes.size()), c.changed ? 1 : 0);
    });
}

// The given fonts and colours
// ---------------------------

// The font a window of a system class shows, as "Family/height".
std::string FontOf(HWND h)
{
    LOGFONTW font{};
    HFONT handle = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
    if (!handle || !GetObjectW(handle, sizeof(font), &font))
        return "the system's";
    return Utf8(std::wstring(font.lfFaceName)) + "/" + std::to_string(-font.lfHeight);
}

// The questionnaire's answer combo boxes and the free-text dialog's buttons show the forms' font, as the labels
// beside them do, and an open list shows its items in the box's colour.
void GivenFontsAndColours()
{
    Case("fonts: answer boxes and the free-text dialog's buttons", [](Faults& faults, const std::string&) {
        TAnswersForm answers;
        TOtvetForm dialog;
        answers.SetCaption(u"Анкета для проверки");
        dialog.SetCaption(u"Диалог для проверки");
        for (HWND h : ChildWindows(answers))
            if (_wcsicmp(ClassOf(h).c_str(), L"ComboBox") == 0)
                faults.Expect("an answer box's font", FontOf(h), std::string("MS Sans Serif/13"));
        for (HWND h : ChildWindows(dialog))
            if (_wcsicmp(ClassOf(h).c_str(), L"Button") == 0)
                faults.Expect("a button's font", FontOf(h), std::string("MS Sans Serif/13"));
    });
    Case("colours: an open list shows the box's text colour", [](Faults& faults, const std::string& caption) {
        Sheet sheet;
        sheet.Ends();
        ui::ComboBox combo(sheet, "Combo", {10, 10, 200, 0});
        combo.SetItems({u"первый", u"второй", u"третий"});
        combo.SetTextColor(ui::colors::Navy);
        int navy = -1;
        ui::Button look(sheet, "Look", {10, 205, 90, 25}, u"Список");
        Drive(sheet, caption, [&](Plan& plan, int) {
            plan.Click(combo); // opens the list
            plan.Keys("F4");   // and closes it again, with the focus where it was
            plan.Click(look);
            plan.Click(sheet.Next);
        });
        look.OnClick = [&] {
            HWND box = FirstOfClass(sheet, L"ComboBox");
            SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0);
            COMBOBOXINFO info{};
            info.cbSize = sizeof(info);
            GetComboBoxInfo(box, &info);
            UpdateWindow(info.hwndList);
            navy = NavyPixels(info.hwndList);
            SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
        };
        sheet.ShowModal();
        faults.Expect("the open list has navy text", navy > 0);
    });
}

// The screen's resolution
// -----------------------

// A window's place in its form's client area, its size and its font, as one line.
std::string Placed(HWND top, HWND h)
{
    RECT r;
    GetWindowRect(h, &r);
    MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&r), 2);
    const bool checkBox = (GetWindowLongPtrW(h, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX &&
                          _wcsicmp(ClassOf(h).c_str(), L"Button") == 0;
    return (checkBox ? std::string("CheckBox") : Utf8(ClassOf(h))) + " " + std::to_string(r.left) + " " +
           std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top) +
           " " + FontOf(h);
}

// The form's client size, then every window in it, one a line.
std::vector<std::string> LayoutOf(const ui::Form& form)
{
    const ui::String caption = form.Caption();
    HWND top = FindWindowW(nullptr, std::wstring(caption.begin(), caption.end()).c_str());
    RECT client;
    GetClientRect(top, &client);
    std::vector<std::string> lines{"form " + std::to_string(client.right) + " " + std::to_string(client.bottom)};
    for (HWND h : ChildWindows(form))
        lines.push_back("window " + Placed(top, h));
    return lines;
}

// Where a layout differs from the one at 96 dots per inch scaled to it, form by form at the scale of that form's
// client area (a form laid out at its screen's resolution, or smaller where that would not fit the screen): every
// number of a line (place, size, font height) is scaled, give or take what rounding and the font's own metrics make
// of it; a combo box's height follows its font, with margins of its own that do not grow with it.
std::vector<std::string> LayoutDifferences(const std::vector<std::string>& at96, const std::vector<std::string>& other)
{
    std::vector<std::string> differences;
    if (at96.size() != other.size())
        differences.push_back(std::to_string(other.size()) + " windows instead of " + std::to_string(at96.size()));
    double scale = 1;
    for (std::size_t i = 0; i < at96.size() && i < other.size(); ++i) {
        std::istringstream a(at96[i]), b(other[i]);
        std::vector<std::string> wordsA, wordsB;
        for (std::string w; a >> w;)
            wordsA.push_back(w);
        for (std::string w; b >> w;)
            wordsB.push_back(w);
        bool differs = wordsA.size() != wordsB.size();
        if (!differs && wordsA[0] == "form")
            scale = std::stod(wordsB[1]) / std::stod(wordsA[1]);
        const bool combo = wordsA.size() > 1 && wordsA[1] == "ComboBox";
        for (std::size_t k = 0; !differs && k < wordsA.size(); ++k) {
            const std::size_t slash = wordsA[k].find('/');
            const std::string numberA = slash == std::string::npos ? wordsA[k] : wordsA[k].substr(slash + 1);
            const std::size_t slashB = wordsB[k].find('/');
            const std::string numberB = slashB == std::string::npos ? wordsB[k] : wordsB[k].substr(slashB + 1);
            if (numberA.empty() || numberA.find_first_not_of("0123456789") != std::string::npos) {
                differs = numberA != numberB;
                continue;
            }
            const int want = static_cast<int>(std::lround(std::stoi(numberA) * scale));
            const int slack = combo && k == 5 ? want / 4 : 2 + want / 20;
            differs = std::abs(std::stoi(numberB) - want) > slack;
        }
        if (differs)
            differences.push_back("\"" + other[i] + "\" where 96 dots per inch have \"" + at96[i] + "\"");
    }
    return differences;
}

// A form that learns it is on a screen of another resolution (as a form that knows its screen does, when it is moved
// to another one) lays itself out there as it would have been laid out on it from the start, and back.
void ResolutionChanges()
{
    Case("resolution: a form moved to a screen of 144 dots per inch and back",
         [](Faults& faults, const std::string& caption) {
             Sheet sheet;
             sheet.Ends();
             ui::ComboBox combo(sheet, "Combo", {10, 10, 200, 0});
             ui::CheckBox box(sheet, "Box", {10, 50, 17, 17});
             ui::Label label(sheet, "Label", {31, 50, 200, 25}, u"Подпись");
             ui::Button press(sheet, "Press", {10, 205, 90, 25}, u"Нажать");
             for (ui::Control* c : std::initializer_list<ui::Control*>{&combo, &label, &press, &sheet.Next})
                 c->SetFont({u"MS Sans Serif", 13});
             std::vector<std::string> before, moved, back;
             sheet.Next.OnClick = [&] {
                 HWND top = GetAncestor(FirstOfClass(sheet, L"Button"), GA_ROOT);
                 RECT frame;
                 GetWindowRect(top, &frame);
                 before = LayoutOf(sheet);
                 SendMessageW(top, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&frame));
                 moved = LayoutOf(sheet);
                 SendMessageW(top, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&frame));
                 back = LayoutOf(sheet);
             };
             Drive(sheet, caption, [&](Plan& plan, int) { plan.Click(sheet.Next); });
             sheet.ShowModal();
             for (const std::string& difference : LayoutDifferences(before, moved))
                 faults.Expect(difference, false);
             faults.Expect("back at 96 dots per inch", back == before);
         });
}

// Message boxes answered by the keyboard
// --------------------------------------

struct BoxKeysCase {
    const char* name;
    ui::Buttons buttons;
    bool nested; // the box's form is itself shown modally by another, as the questionnaire is by the start form
    const char* keys;
    ui::ModalResult result;
};

const std::vector<BoxKeysCase> BoxKeysCases{
    {"Enter presses OK", ui::Buttons::Ok, false, "Return", ui::ModalResult::Ok},
    {"Space presses OK", ui::Buttons::Ok, false, "space", ui::ModalResult::Ok},
    {"Enter presses OK on a form shown modally", ui::Buttons::Ok, true, "Return", ui::ModalResult::Ok},
    {"Space presses OK on a form shown modally", ui::Buttons::Ok, true, "space", ui::ModalResult::Ok},
    {"Enter presses OK of two", ui::Buttons::OkCancel, true, "Return", ui::ModalResult::Ok},
    {"Tab and Space press Cancel", ui::Buttons::OkCancel, true, "Tab space", ui::ModalResult::Cancel},
};

// "Выберите ответ!" on a form, with the pointer resting on the box, answered by a key at once.
void MessageBoxKeys(const BoxKeysCase& c)
{
    Case("message box: " + std::string(c.name), [&](Faults& faults, const std::string& caption) {
        const ui::String boxCaption = u"Будьте внимательны";
        Sheet outer;
        outer.Ends();
        ui::Button open(outer, "Open", {10, 205, 90, 25}, u"Анкета");
        Sheet inner;
        inner.Ends();
        ui::Button ask(inner, "Ask", {10, 205, 90, 25}, u"Следующий");
        ui::Form& owner = c.nested ? static_cast<ui::Form&>(inner) : outer;
        ui::Button& asking = c.nested ? ask : open;
        ui::ModalResult result = ui::ModalResult::None;
        DWORD took = 0;
        asking.OnClick = [&] {
            const DWORD start = GetTickCount();
            result = ui::MessageBox(owner, u"Выберите ответ!", boxCaption, c.buttons);
            took = GetTickCount() - start;
        };
        if (c.nested)
            open.OnClick = [&] { inner.ShowModal(); };
        const auto answer = [&](Plan& plan, ui::Form& form) {
            plan.Click(asking);
            plan.Appears(boxCaption);
            plan.HoverWindow(boxCaption);
            plan.Keys(c.keys);
            plan.Goes(boxCaption);
            plan.Click(static_cast<Sheet&>(form).Next);
        };
        // The inner form covers the outer one: the outer one's button is pressed once the inner one has gone.
        Drive(inner, caption + " form", [&](Plan& plan, int) {
            answer(plan, inner);
            Plan after(outer);
            after.Click(outer.Next);
            plan.steps.insert(plan.steps.end(), after.steps.begin(), after.steps.end());
        });
        Drive(outer, caption, [&](Plan& plan, int) {
            if (c.nested)
                plan.Click(open);
            else
                answer(plan, outer);
        });
        outer.ShowModal();
        faults.Expect("answered", result, c.result);
        faults.Expect("answered by the keys at once", took < 2500);
    });
}

// The questionnaire itself, shown modally as the start form shows it: "Выберите ответ!" and the exit warning are
// answered by Enter.
void QuestionnaireBoxesByEnter()
{
    Case("message box: the questionnaire's boxes answered by Enter", [](Faults& faults, const std::string& caption) {
        AnketaCode = 30;
        ResultLines = std::make_unique<std::vector<std::u16string>>();
        TOtvetForm dialog;
        OtvetForm = &dialog;
        TAnswersForm answers;
        AnswersForm = &answers;
        Sheet start;
        start.Ends();
        ui::Button open(start, "Open", {10, 205, 90, 25}, u"Начать");
        ui::ModalResult closed = ui::ModalResult::None;
        open.OnClick = [&] { closed = answers.ShowModal(); };
        Drive(start, caption, [&](Plan& plan, int) { plan.Click(open); });
        Drive(answers, caption + " questionnaire", [&](Plan& plan, int) {
            plan.ClickIn(answers.Panel3, answers.NextBut); // nothing ticked
            plan.Appears(u"Будьте внимательны");
            plan.HoverWindow(u"Будьте внимательны");
            plan.Keys("Return");
            plan.Goes(u"Будьте внимательны");
            plan.ClickIn(answers.Panel3, answers.ExitBut);
            plan.Appears(u"Внимание!");
            plan.HoverWindow(u"Внимание!");
            plan.Keys("Return");
            plan.Goes(u"Внимание!");
            Plan after(start);
            after.Click(start.Next);
            plan.steps.insert(plan.steps.end(), after.steps.begin(), after.steps.end());
        });
        const DWORD begun = GetTickCount();
        start.ShowModal();
        faults.Expect("the questionnaire closed by its exit warning's OK", closed, ui::ModalResult::Cancel);
        faults.Expect("on the first question", CurrentQuestion, 0);
        faults.Expect("answered by the keys at once", GetTickCount() - begun < 12000);
        OtvetForm = nullptr;
        AnswersForm = nullptr;
    });
}

// The working folder at start (run.sh prepares the folders and files)
// -------------------------------------------------------------------

// The start form's message about its folder comes up over it at once, as the program shows it before the first
// respondent; the check leaves nothing in the folder.
void FolderReported(const std::string& name, const std::filesystem::path& folder, const ui::String& begins)
{
    Case("start folder: " + name, [&](Faults& faults, const std::string& caption) {
        const ui::String title = u"Проверка папки";
        const ui::String saved = ui::ApplicationTitle();
        ui::SetApplicationTitle(title);
        std::error_code ec;
        const auto entries = [&] {
            std::vector<std::filesystem::path> list;
            for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
                list.push_back(it->path().filename());
            return list;
        };
        const auto before = entries();
        Sheet start;
        start.Ends();
        ui::Button open(start, "Open", {10, 205, 90, 25}, u"Запуск");
        open.OnClick = [&] { CheckWorkingFolder(start, folder); };
        Drive(start, caption, [&](Plan& plan, int) {
            plan.Click(open);
            plan.Appears(title);
            plan.Keys("Return");
            plan.Goes(title);
            plan.Click(start.Next);
        });
        start.ShowModal();
        const ui::String warning = FolderWarning(ui::CheckFolder(folder), folder);
        faults.Expect("the message", warning.substr(0, begins.size()), begins);
        faults.Expect("the folder's entries unchanged", entries() == before);
        ui::SetApplicationTitle(saved);
    });
}

std::filesystem::path TemporaryFolder()
{
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    return std::filesystem::path(std::wstring(buffer, length)) / L"Temp1_anketa.zip" / L"anketa";
}

void FoldersReported()
{
    const std::filesystem::path locked = std::filesystem::current_path() / L"locked";
    FolderReported("a folder that takes no file", locked,
                   u"В папку \"" + PathText(locked) +
                       u"\" нельзя записать файл: ответы респондентов сохранить не "
                       u"удастся.\r");
    const std::filesystem::path unpacked = TemporaryFolder();
    std::error_code ec;
    std::filesystem::create_directories(unpacked, ec);
    FolderReported("a folder in the temporary folder", unpacked,
                   u"Программа запущена из временной папки \"" + PathText(unpacked) + u"\".");
}

// The saves cut short that run.sh left in the folder: a whole one becomes its result file, one beside its result
// file with the same bytes goes, an incomplete one stays and is named in the notice.
void CutSavesFinished()
{
    Case("start folder: saves cut short", [](Faults& faults, const std::string&) {
        const std::filesystem::path folder = std::filesystem::current_path() / L"cut";
        const CutSaves cut = FinishCutSaves(folder);
        const auto exists = [&](const wchar_t* name) { return std::filesystem::exists(folder / name); };
        faults.Expect("made 14305512.dat", cut.Saved.size() == 1 && cut.Saved[0].filename() == L"14305512.dat");
        faults.Expect("14305512.dat.part000001 gone", !exists(L"14305512.dat.part000001"));
        faults.Expect("14305513.dat.part000002 gone", !exists(L"14305513.dat.part000002"));
        faults.Expect("14305513.dat kept", exists(L"14305513.dat"));
        faults.Expect("left", cut.Left, ui::StringList{u"14305514.dat.part000003"});
        faults.Expect("14305514.dat.part000003 kept", exists(L"14305514.dat.part000003"));
        faults.Expect("the notice names it",
                      CutSavesNotice(cut, folder).find(u"\r14305514.dat.part000003\r") != ui::String::npos);
    });
}

// run.sh made 39050707.dat a symbolic link to nothing: that name is taken, and the next one is used.
void DanglingLinkTaken()
{
    Case("saving: a dangling link's name is taken", [](Faults& faults, const std::string&) {
        std::filesystem::path path;
        const ui::WriteResult result =
            WriteResultFile(std::filesystem::current_path(), ui::DateTime{2026, 12, 3, 9, 5, 7, 7}, "30\r\n", path);
        faults.Expect("written", result.Status == ui::WriteStatus::Written);
        faults.Expect("under the next name", Utf8(path.filename().wstring()), std::string("39050708.dat"));
    });
}

// What holds already
// ------------------

struct BoxPointCase {
    const char* name;
    int x, y; // in the 17 x 17 box
};

const std::vector<BoxPointCase> BoxPointCases{
    {"its centre", 8, 8},      {"its top row", 8, 0},      {"its left column", 0, 8},
    {"its right edge", 16, 8}, {"its bottom edge", 8, 16}, {"its bottom right corner", 16, 16},
};

// A click anywhere on an answer's 17 x 17 check box has toggled it when the mouse-up handler runs.
void CheckBoxClickedAnywhere(const BoxPointCase& c)
{
    Case("check box: a click on " + std::string(c.name) + " toggles it first",
         [&](Faults& faults, const std::string& caption) {
             Sheet sheet;
             sheet.Ends();
             ui::CheckBox box(sheet, "Box", {10, 24, 17, 17});
             std::vector<bool> seen;
             box.OnMouseUp = [&](ui::MouseButton) { seen.push_back(box.Checked()); };
             Drive(sheet, caption, [&](Plan& plan, int) {
                 plan.Click(box, 1, c.x, c.y);
                 plan.Click(sheet.Next);
             });
             sheet.ShowModal();
             faults.Expect("mouse-up handler runs", int(seen.size()), 1);
             faults.Expect("ticked when the handler ran", !seen.empty() && seen[0], true);
             faults.Expect("ticked after", box.Checked(), true);
         });
}

// A disabled combo box shows its item in the system's disabled colour, not in its own navy.
void DisabledComboLooksDisabled()
{
    Case("combo box: disabled, it looks disabled", [](Faults& faults, const std::string& caption) {
        Sheet sheet;
        sheet.Ends();
        ui::ComboBox combo(sheet, "Combo", {10, 10, 200, 0});
        combo.SetFont({u"MS Sans Serif", 13});
        combo.SetItems({u"Социальный опыт 6 класс"});
        combo.SetItemIndex(0);
        combo.SetTextColor(ui::colors::Navy);
        combo.SetEnabled(false);
        sheet.SetBackground(ui::colors::White);
        int disabled = -1, enabled = -1;
        double text = 0, border = 0;
        sheet.Next.OnClick = [&] {
            HWND h = FirstOfClass(sheet, L"ComboBox");
            disabled = NavyPixels(h);
            // The face is the commonest colour inside the frame, the text the one farthest from it; the border
            // is the box's edge, against the form's white, at the middle of each side.
            int w = 0, hgt = 0;
            const std::vector<COLORREF> pixels = Pixels(h, w, hgt);
            std::map<COLORREF, int> counts;
            for (int y = 3; y < hgt - 3; ++y)
                for (int x = 3; x < w - 24; ++x)
                    ++counts[pixels[static_cast<std::size_t>(y * w + x)]];
            COLORREF face = 0;
            int most = 0;
            for (const auto& [colour, count] : counts)
                if (count > most) {
                    most = count;
                    face = colour;
                }
            for (const auto& entry : counts)
                text = std::max(text, ContrastRatio(entry.first, face));
            border = 21;
            for (const auto& [x, y] : {std::pair{w / 2, 0}, {w / 2, hgt - 1}, {0, hgt / 2}, {w - 1, hgt / 2}})
                border =
                    std::min(border, ContrastRatio(pixels[static_cast<std::size_t>(y * w + x)], RGB(255, 255, 255)));
            combo.SetEnabled(true);
            UpdateWindow(h);
            enabled = NavyPixels(h);
        };
        Drive(sheet, caption, [&](Plan& plan, int) { plan.Click(sheet.Next); });
        sheet.ShowModal();
        faults.Expect("navy pixels while disabled", disabled, 0);
        faults.Expect("navy pixels once enabled", enabled > 0);
        faults.Expect("text while disabled: " + std::to_string(text) + ":1", text >= 4.5);
        faults.Expect("border while disabled: " + std::to_string(border) + ":1", border >= 3);
    });
}
} // namespace

// The edition whose start form the layout shows.
extern const int EditionAnketaIndex = 3;
extern const int EditionCategoryIndex = 2;

// The program's three forms at the screen's resolution, shown one after the other (code 18 has a label taller than
// its row, "Вопрос 9а.", row 2), kept in layout-DPI.txt, with the frame of each form on the screen in
// frames-DPI.txt. Each form lies wholly inside the screen's work area, laid out no smaller than at 96 dots per inch;
// the questionnaire's check boxes, ticked, show their marks inside their borders at the form's scale; and beside
// the layout at 96 dots per inch, a layout at another resolution is that one scaled.
// With pictures asked for: the driver takes one of the whole screen (do shoot FILE) while the form is up, and the
// form is hidden once the file is there.
void PictureOfScreen(const ui::Form& form, const std::string& file)
{
    const ui::String caption = form.Caption();
    driver::Say("shown " + Utf8(std::wstring(caption.begin(), caption.end())));
    driver::Say("do shoot " + file);
    const DWORD start = GetTickCount();
    std::error_code ec;
    for (DWORD waited = 0; waited < 20000; waited = GetTickCount() - start) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (std::filesystem::exists(file, ec) && std::filesystem::file_size(file, ec) > 0)
            break;
        Sleep(50);
    }
    Sleep(500); // for the picture to be written whole
}

int Layout(bool pictures)
{
    AnketaCode = 18;
    ResultLines = std::make_unique<std::vector<std::u16string>>();
    TForm1 start;
    TAnswersForm answers;
    TOtvetForm dialog;
    OtvetForm = &dialog;
    AnswersForm = &answers;
    Form1 = &start;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT area;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const std::string where = std::to_string(dpi) + " dots per inch on " + std::to_string(area.right - area.left) +
                              "x" + std::to_string(area.bottom - area.top);
    std::vector<std::string> layout, frames, faultsSeen;
    for (ui::Form* form : std::initializer_list<ui::Form*>{&start, &answers, &dialog}) {
        form->Show();
        if (pictures && form != &dialog)
            PictureOfScreen(*form,
                            (form == &start ? "start-form-" : "questionnaire-") + std::to_string(dpi) + "dpi.png");
        const std::vector<std::string> lines = LayoutOf(*form);
        layout.insert(layout.end(), lines.begin(), lines.end());
        const ui::String caption = form->Caption();
        HWND top = FindWindowW(nullptr, std::wstring(caption.begin(), caption.end()).c_str());
        RECT frame;
        GetWindowRect(top, &frame);
        const std::string placed = lines[0] + " frame " + std::to_string(frame.left) + " " + std::to_string(frame.top) +
                                   " " + std::to_string(frame.right - frame.left) + " " +
                                   std::to_string(frame.bottom - frame.top);
        frames.push_back(placed);
        if (frame.left < area.left || frame.top < area.top || frame.right > area.right || frame.bottom > area.bottom)
            faultsSeen.push_back("outside the work area: " + placed);
        if (form == &answers) {
            CurrentQuestion = 8; // "Вопрос 9а.": five check boxes, the second 20 pixels high
            answers.ShowQuestion();
            for (int k = 1; k <= AnswerRowCount; ++k)
                if (answers.AnswerRadio(k).Visible())
                    answers.AnswerRadio(k).SetChecked(true);
            answers.NextBut.SetFocus(); // the ring of a focused box hides the background around it
            int boxes = 0;
            for (HWND box : ChildWindows(answers)) {
                if (!IsWindowVisible(box) || _wcsicmp(ClassOf(box).c_str(), L"Button") != 0 ||
                    (GetWindowLongPtrW(box, GWL_STYLE) & BS_TYPEMASK) != BS_AUTOCHECKBOX)
                    continue;
                UpdateWindow(box);
                const std::string fault = TickedBoxFault(box);
                if (!fault.empty())
                    faultsSeen.push_back("check box " + std::to_string(boxes + 1) + ": " + fault);
                ++boxes;
            }
            if (boxes != 5)
                faultsSeen.push_back(std::to_string(boxes) + " check boxes on \"Вопрос 9а.\" instead of 5");
        }
        form->SetVisible(false);
    }
    for (const auto& [name, lines] : {std::pair{"layout-", &layout}, {"frames-", &frames}}) {
        std::ofstream kept(name + std::to_string(dpi) + ".txt", std::ios::binary);
        for (const std::string& line : *lines)
            kept << line << '\n';
    }
    std::vector<std::string> at96;
    std::ifstream at96File("layout-96.txt", std::ios::binary);
    for (std::string line; dpi != 96 && std::getline(at96File, line);)
        at96.push_back(line);
    Case("layout at " + where, [&](Faults& faults, const std::string&) {
        for (const std::string& fault : faultsSeen)
            faults.Expect(fault, false);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            std::istringstream words(frames[i]);
            std::string word;
            int width = 0;
            words >> word >> width;
            const int designed[] = {481, 619, 393};
            faults.Expect("not smaller than at 96 dots per inch: " + frames[i], width >= designed[i] - 1);
        }
        if (!at96.empty())
            for (const std::string& difference : LayoutDifferences(at96, layout))
                faults.Expect(difference, false);
    });
    return driver::Finish();
}

int main(int argc, char** argv)
{
    ui::Application application(argc, argv);
    driver::Log.open("faults.log", std::ios::binary | std::ios::trunc);
    if (argc > 1 && std::string(argv[1]) == "--layout")
        return Layout(argc > 2 && std::string(argv[2]) == "--pictures");
    if (argc > 1)
        driver::Only = argv[1];
    FreeTextDialogLimit();
    LabelShowsItsFirstLine();
    LabelShowsTwoLines();
    FocusShownFromTheStart();
    for (const CloseCase& c : CloseCases)
        ListClosed(c);
    GivenFontsAndColours();
    ResolutionChanges();
    for (const BoxKeysCase& c : BoxKeysCases)
        MessageBoxKeys(c);
    QuestionnaireBoxesByEnter();
    for (const BoxPointCase& c : BoxPointCases)
        CheckBoxClickedAnywhere(c);
    DisabledComboLooksDisabled();
    FoldersReported();
    CutSavesFinished();
    DanglingLinkTaken();
    return driver::Finish();
}
