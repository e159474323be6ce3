// Labels: text the layer paints itself, aligned, wrapped or sized to the text.
#include "platform/win32/Forms.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Text.h"

#include <algorithm>

namespace ui {

namespace {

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
        HDC dc = GetDC(hwnd);
        HGDIOBJ old = SelectObject(dc, EffectiveFont(this));
        RECT box{0, 0, 0, 0};
        DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &box, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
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
    l.text = caption;
    SetWindowTextW(l.hwnd, WithCrLf(caption).c_str());
    l.AutoSize();
    InvalidateRect(l.hwnd, nullptr, TRUE);
}

void Label::SetAlignment(HAlign align, bool verticalCentre)
{
    auto& l = As<LabelWindow>(*this);
    l.align = align;
    l.verticalCentre = verticalCentre;
    InvalidateRect(l.hwnd, nullptr, TRUE);
}

void Label::SetWordWrap(bool wrap)
{
    auto& l = As<LabelWindow>(*this);
    l.wordWrap = wrap;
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
