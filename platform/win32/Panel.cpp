// Panels: containers docked to an edge of their parent, with bevels.
#include "platform/win32/Window.h"

namespace ui {

namespace {

class PanelWindow final : public ContainerWindow {
public:
    PanelWindow(Control& parent, Rect bounds) : ContainerWindow(&parent.native())
    {
        CreateChild(PanelClass, WS_CLIPCHILDREN | WS_VISIBLE, 0, bounds);
    }

    Bevel inner = Bevel::None;
    Bevel outer = Bevel::None;

    int FrameWidth() const override { return (inner != Bevel::None) + (outer != Bevel::None); }

    LRESULT Message(UINT m, WPARAM w, LPARAM l) override
    {
        if (m != WM_PAINT)
            return ContainerWindow::Message(m, w, l);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT box;
        GetClientRect(hwnd, &box);
        for (Bevel b : {outer, inner})
            if (b != Bevel::None)
                DrawEdge(dc, &box, b == Bevel::Raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        EndPaint(hwnd, &ps);
        return 0;
    }
};

} // namespace

Panel::Panel(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), std::make_unique<PanelWindow>(parent, bounds))
{
}

void Panel::DockTo(Dock dock, int height)
{
    HWND h = native().hwnd;
    RECT parent;
    GetClientRect(GetParent(h), &parent);
    if (dock == Dock::Top)
        SetWindowPos(h, nullptr, 0, 0, parent.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
    else if (dock == Dock::Bottom)
        SetWindowPos(h, nullptr, 0, parent.bottom - height, parent.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Panel::SetBevels(Bevel inner, Bevel outer)
{
    auto& p = As<PanelWindow>(*this);
    p.inner = inner;
    p.outer = outer;
    InvalidateRect(p.hwnd, nullptr, TRUE);
}

} // namespace ui
