// Labels: plain text, aligned, wrapped or sized to the text.
#include "platform/qt/Widget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>

#include <algorithm>

namespace ui {

namespace {

// A label made for one line whose text wraps to a second (an answer's label) shows both lines whole: it grows
// about its middle to the height of the two lines, into the gaps beside it, and keeps its place and size as the
// layer gave them. Of a text of more lines it shows the first two whole, from the top. A label drawn without a
// background, it hides nothing of a neighbour it reaches into.
class LabelWidget : public QLabel {
public:
    using QLabel::QLabel;

    void SetLayerAlignment(Qt::Alignment a)
    {
        alignment_ = a;
        FitLines();
    }

    void FitLines()
    {
        if (fitting_ || !property("layerRect").isValid() || property("layerAutoSize").toBool())
            return;
        const QRect place = LayerPlace(this);
        QRect wanted = place;
        Qt::Alignment shown = alignment_;
        const QFontMetrics metrics(font());
        const int twoLines = 2 * metrics.lineSpacing();
        if (wordWrap() && (alignment_ & Qt::AlignVCenter) && place.height() < twoLines) {
            const int needed =
                metrics.boundingRect(QRect(0, 0, place.width(), 8 * twoLines), Qt::TextWordWrap, text()).height();
            const int grown = std::min(needed, twoLines);
            if (grown > place.height())
                wanted.adjust(0, -(grown - place.height()) / 2, 0, (grown - place.height() + 1) / 2);
            if (needed > twoLines)
                shown = (alignment_ & ~Qt::AlignVCenter) | Qt::AlignTop;
        }
        fitting_ = true;
        if (alignment() != shown)
            setAlignment(shown);
        if (geometry() != wanted)
            setGeometry(wanted);
        fitting_ = false;
    }

protected:
    void changeEvent(QEvent* e) override
    {
        QLabel::changeEvent(e);
        if (e->type() == QEvent::FontChange)
            FitLines();
    }
    void moveEvent(QMoveEvent* e) override
    {
        QLabel::moveEvent(e);
        FitLines();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QLabel::resizeEvent(e);
        FitLines();
    }

private:
    bool fitting_ = false;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter; // as the layer asked for it
};

} // namespace

Label::Label(Control& parent, std::string name, Rect bounds, const String& caption)
    : Control(std::move(name), Place(new LabelWidget(ParentWidget(parent)), bounds))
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
    As<LabelWidget>(*this)->FitLines();
}
void Label::SetAlignment(HAlign align, bool verticalCentre)
{
    Qt::Alignment a = align == HAlign::Center  ? Qt::AlignHCenter
                      : align == HAlign::Right ? Qt::AlignRight
                                               : Qt::AlignLeft;
    a |= verticalCentre ? Qt::AlignVCenter : Qt::AlignTop;
    As<LabelWidget>(*this)->SetLayerAlignment(a);
}
void Label::SetWordWrap(bool wrap)
{
    As<QLabel>(*this)->setWordWrap(wrap);
    As<LabelWidget>(*this)->FitLines();
}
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
