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

    // Each bevel that is set counts for one pixel: none gives 0, one gives 1, both give 2.
    int FrameWidth() const override { return (inner != Bevel::None) + (outer != Bevel::None); }

    LRESULT Message(UINT m, WPARAM w, LPARAM l) override
    {
        if (m != WM_PAINT)
            return ContainerWindow::Message(m, w, l);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT box;
        GetClientRect(hwnd, &box);
        // BF_ADJUST shrinks the box by the edge just drawn, so the inner bevel lands inside the
        // outer one. The order of the list therefore matters.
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
    Native& n = native();
    RECT parent;
    GetClientRect(GetParent(n.hwnd), &parent);
    // The parent's size comes in window pixels, while height and design are in unscaled units. The
    // width is converted before it is stored, and Scaled turns the whole rectangle back into
    // pixels for the window.
    const int width = Unscaled(n, parent.right);
    if (dock == Dock::Top)
        n.design = {0, 0, width, height};
    else if (dock == Dock::Bottom)
        n.design = {0, Unscaled(n, parent.bottom) - height, width, height};
    else
        return;
    // Another dock value has returned above, leaving both design and the window's place as they
    // were.
    const Rect r = Scaled(n, n.design);
    SetWindowPos(n.hwnd, nullptr, r.Left, r.Top, r.Width, r.Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Panel::SetBevels(Bevel inner, Bevel outer)
{
    auto& p = As<PanelWindow>(*this);
    p.inner = inner;
    p.outer = outer;
    InvalidateRect(p.hwnd, nullptr, TRUE);
}

} // namespace ui
