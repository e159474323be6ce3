// Panels: containers docked to an edge of their parent, with bevels.
#include "platform/qt/Widget.h"

#include <QFrame>
#include <QPaintEvent>

namespace ui {

namespace {

// A panel's bevel lies outside its contents: a paint of the contents alone, as when a control on it changes,
// leaves the bevel as it is.
class PanelWidget : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (!contentsRect().contains(e->region().boundingRect()))
            QFrame::paintEvent(e);
    }
};

} // namespace

Panel::Panel(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), Place(new PanelWidget(ParentWidget(parent)), bounds))
{
}
void Panel::DockTo(Dock dock, int height)
{
    QWidget* w = native().widget;
    const Rect inside = LayerInside(w->parentWidget());
    if (dock == Dock::Top)
        SetLayerGeometry(w, {0, 0, inside.Width, height});
    else if (dock == Dock::Bottom)
        SetLayerGeometry(w, {0, inside.Height - height, inside.Width, height});
}
void Panel::SetBevels(Bevel inner, Bevel outer)
{
    auto* f = As<QFrame>(*this);
    const int depth = (inner != Bevel::None) + (outer != Bevel::None);
    if (depth == 0) {
        f->setFrameStyle(QFrame::NoFrame);
        return;
    }
    const Bevel shown = outer != Bevel::None ? outer : inner;
    f->setFrameStyle(QFrame::Panel | (shown == Bevel::Raised ? QFrame::Raised : QFrame::Sunken));
    f->setLineWidth(depth);
}

} // namespace ui
