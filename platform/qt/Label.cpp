// Labels: plain text, aligned, wrapped or sized to the text.
#include "platform/qt/Widget.h"

#include <QFrame>
#include <QLabel>

namespace ui {

Label::Label(Control& parent, std::string name, Rect bounds, const String& caption)
    : Control(std::move(name), Place(new QLabel(ParentWidget(parent)), bounds))
{
    As<QLabel>(*this)->setTextFormat(Qt::PlainText);
    native().autoSize = bounds.Width == 0 && bounds.Height == 0;
    if (native().autoSize)
        native().widget->setProperty("layerAutoSize", true);
    SetCaption(caption);
}
String Label::Caption() const { return native().text; }
void Label::SetCaption(const String& caption)
{
    native().text = caption;
    As<QLabel>(*this)->setText(DisplayText(caption));
    if (native().autoSize)
        As<QLabel>(*this)->adjustSize();
}
void Label::SetAlignment(HAlign align, bool verticalCentre)
{
    Qt::Alignment a = align == HAlign::Center  ? Qt::AlignHCenter
                      : align == HAlign::Right ? Qt::AlignRight
                                               : Qt::AlignLeft;
    a |= verticalCentre ? Qt::AlignVCenter : Qt::AlignTop;
    As<QLabel>(*this)->setAlignment(a);
}
void Label::SetWordWrap(bool wrap) { As<QLabel>(*this)->setWordWrap(wrap); }
// AT-SPI names a combo box by its current item; the label it is "labelled by" says what it asks.
void Label::SetFocusControl(Control* control)
{
    QWidget* buddy = control ? control->native().widget.data() : nullptr;
    if (As<QLabel>(*this)->buddy() != buddy)
        As<QLabel>(*this)->setBuddy(buddy);
}
void Label::FillParent()
{
    QWidget* w = native().widget;
    QWidget* p = w->parentWidget();
    int frame = 0;
    if (auto* f = qobject_cast<QFrame*>(p))
        frame = f->frameWidth();
    const Rect inside = LayerInside(p);
    SetLayerGeometry(w, {frame, frame, inside.Width - 2 * frame, inside.Height - 2 * frame});
}

} // namespace ui
