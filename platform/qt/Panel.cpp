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
    QWidget* p = w->parentWidget();
    const int width = p->width();
    if (dock == Dock::Top)
        w->setGeometry(0, 0, width, height);
    else if (dock == Dock::Bottom)
        w->setGeometry(0, p->height() - height, width, height);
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
