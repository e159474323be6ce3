// Labels: text the layer paints itself, aligned, wrapped or sized to the text.
#include "platform/win32/Forms.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Text.h"

#include <algorithm>

namespace ui {

namespace {

// Text is measured on a memory DC of the screen's kind: the same fonts give the same sizes there, and a label's own
// DC would cost a round trip to the window server (its visible region) each time its caption changes.
HDC MeasuringDC()
{
    static const HDC dc = CreateCompatibleDC(nullptr);
    return dc;
}

class LabelWindow final : public PaintedWindow {
public:
    LabelWindow(Control& parent, Rect bounds, const String& caption)
        : PaintedWindow(&parent.native()), text(caption), autoSize(bounds.Width == 0 && bounds.Height == 0)
    {
        CreateChild(LabelClass, WS_VISIBLE, 0, bounds, WithCrLf(caption));
        AutoSize();
    }

    String text;         // the caption as given, line breaks included
    const bool autoSize; // a label placed without a size follows its text
    HAlign align = HAlign::Left;
    bool verticalCentre = true;
    bool wordWrap = false;

    // A label on a hidden form takes the size of its text once, when the form is first shown or something asks
    // for the label's size, rather than for each caption and font it is given before then.
    void AutoSize()
    {
        if (!autoSize)
            return;
        if (IsWindowVisible(form->hwnd))
            SizeToText();
        else
            sizePending_ = true;
    }

    void SizeToText()
    {
        sizePending_ = false;
        const std::wstring shown = WithCrLf(text);
        HDC dc = MeasuringDC();
        HGDIOBJ old = SelectObject(dc, EffectiveFont(this));
        RECT box{0, 0, 0, 0};
        DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &box, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
        SelectObject(dc, old);
        SetWindowPos(hwnd, nullptr, 0, 0, box.right - box.left, box.bottom - box.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        design.Width = Unscaled(*this, box.right - box.left);
        design.Height = Unscaled(*this, box.bottom - box.top);
        InvalidateRect(hwnd, nullptr, TRUE);
    }

    void FontChanged() override
    {
        PaintedWindow::FontChanged();
        AutoSize();
        FitLines();
    }

    // A label made for one line whose text wraps to a second (an answer's label) shows both lines whole: its
    // window grows about its middle to the height of the two lines, into the gaps beside it, while the label keeps
    // its place and size as the layer gave them. Of a text of more lines it shows the first two, from the top. A
    // grown label lies beneath those grown before it, so that where two grown neighbours meet, the upper one's
    // lowest row shows rather than the top row of the one below, which holds no more than accents.
    void FitLines()
    {
        if (autoSize)
            return;
        const Rect place = Scaled(*this, design);
        int grow = 0;
        if (wordWrap && verticalCentre) {
            HDC dc = MeasuringDC();
            HGDIOBJ old = SelectObject(dc, EffectiveFont(this));
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            const int twoLines = 2 * metrics.tmHeight;
            if (place.Height < twoLines) {
                const std::wstring shown = WithCrLf(text);
                RECT measured{0, 0, place.Width, 0};
                DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &measured,
                          DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
                grow = std::max(0, std::min<int>(measured.bottom, twoLines) - place.Height);
            }
            SelectObject(dc, old);
        }
        growAbove_ = grow / 2;
        growBelow_ = grow - grow / 2;
        RECT now;
        GetWindowRect(hwnd, &now);
        MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&now), 2);
        const RECT wanted{place.Left, place.Top - growAbove_, place.Left + place.Width,
                          place.Top + place.Height + growBelow_};
        // What the label uncovers is erased with the panel's next painting, not at once.
        if (!EqualRect(&now, &wanted))
            SetWindowPos(hwnd, grow ? HWND_BOTTOM : nullptr, wanted.left, wanted.top, wanted.right - wanted.left,
                         wanted.bottom - wanted.top, (grow ? 0 : SWP_NOZORDER) | SWP_NOACTIVATE | SWP_DEFERERASE);
    }

    // The label's place, without what its window has grown by.
    Rect Bounds() const override
    {
        const Rect r = PaintedWindow::Bounds();
        return growAbove_ || growBelow_ ? Rect{r.Left, design.Top, r.Width, design.Height} : r;
    }

    void ApplyPendingLayout() override
    {
        if (sizePending_)
            SizeToText();
    }

    void SetEnabled(bool enable) override
    {
        PaintedWindow::SetEnabled(enable);
        InvalidateRect(hwnd, nullptr, TRUE);
    }

private:
    bool sizePending_ = false;
    int growAbove_ = 0, growBelow_ = 0; // screen pixels the window reaches beyond the label's place

    void Paint(HDC dc) override
    {
        FillBackground(*this, dc);
        HGDIOBJ old = SelectObject(dc, EffectiveFont(this));
        SetBkMode(dc, TRANSPARENT);
        COLORREF colour = hasTextColor ? textColor : GetSysColor(COLOR_WINDOWTEXT);
        if (!IsWindowEnabled(hwnd))
            colour = GetSysColor(COLOR_GRAYTEXT);
        ::SetTextColor(dc, colour);
        UINT flags = DT_NOPREFIX | DT_EXPANDTABS;
        flags |= align == HAlign::Center ? DT_CENTER : align == HAlign::Right ? DT_RIGHT : DT_LEFT;
        if (wordWrap)
            flags |= DT_WORDBREAK;
        const std::wstring shown = WithCrLf(text);
        RECT client;
        GetClientRect(hwnd, &client);
        RECT box = client;
        if (verticalCentre) {
            RECT measured = client;
            DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &measured, flags | DT_CALCRECT);
            const int height = measured.bottom - measured.top;
            // Text taller than the label shows from its first line, cut at the bottom rather than at the top.
            box.top = std::max(0L, (client.bottom - height) / 2);
            box.bottom = box.top + height;
        }
        DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &box, flags);
        SelectObject(dc, old);
    }
};

} // namespace

Label::Label(Control& parent, std::string name, Rect bounds, const String& caption)
    : Control(std::move(name), std::make_unique<LabelWindow>(parent, bounds, caption))
{
}

String Label::Caption() const { return As<LabelWindow>(*this).text; }

void Label::SetCaption(const String& caption)
{
    auto& l = As<LabelWindow>(*this);
    if (l.text == caption)
        return; // nothing to lay out or draw again
    l.text = caption;
    SetWindowTextW(l.hwnd, WithCrLf(caption).c_str());
    l.AutoSize();
    l.FitLines();
    InvalidateRect(l.hwnd, nullptr, TRUE);
}

void Label::SetAlignment(HAlign align, bool verticalCentre)
{
    auto& l = As<LabelWindow>(*this);
    l.align = align;
    l.verticalCentre = verticalCentre;
    l.FitLines();
    InvalidateRect(l.hwnd, nullptr, TRUE);
}

void Label::SetWordWrap(bool wrap)
{
    auto& l = As<LabelWindow>(*this);
    l.wordWrap = wrap;
    l.FitLines();
    InvalidateRect(l.hwnd, nullptr, TRUE);
}

void Label::FillParent()
{
    Native& n = native();
    RECT parent;
    GetClientRect(n.parent->hwnd, &parent);
    // The bevels are drawn a screen pixel wide at every resolution.
    const int frame = n.parent->FrameWidth();
    SetWindowPos(n.hwnd, nullptr, frame, frame, parent.right - 2 * frame, parent.bottom - 2 * frame,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    n.design = Bounds();
}

} // namespace ui
