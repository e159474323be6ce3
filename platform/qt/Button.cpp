// Push buttons: the default button, and what pressing one does to its form.
#include "platform/qt/Forms.h"

#include <algorithm>

#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

namespace ui {

struct ButtonHooks {
    static void Clicked(Button& b)
    {
        QWidget* top = b.native().widget->window();
        auto* form = dynamic_cast<FormWindow*>(top);
        if (form && b.result_ != ModalResult::None)
            form->result = b.result_;
        if (b.OnClick)
            b.OnClick();
        if (form && b.result_ != ModalResult::None && form->result != ModalResult::None && form->isVisible())
            form->done(form->result == ModalResult::Ok ? QDialog::Accepted : QDialog::Rejected);
    }
};

namespace {

// The style marks the default button and the focused one alike; here the default button keeps the style's mark
// and the focus is a ring of its own inside the button.
class ButtonWidget : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.state &= ~QStyle::State_HasFocus;
        style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
        if (!hasFocus())
            return;
        const int inset = std::max(3, height() / 11);
        p.setPen(QPen(ToQColor(FocusColour), 2));
        p.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
};

} // namespace

Button::Button(Control& parent, std::string name, Rect bounds, const String& caption)
    : Control(std::move(name), Place(new ButtonWidget(ParentWidget(parent)), bounds))
{
    auto* b = As<QPushButton>(*this);
    b->setAutoDefault(false); // only SetDefault makes a default button
    b->setText(ToQt(caption));
    QObject::connect(b, &QPushButton::clicked, [this] { ButtonHooks::Clicked(*this); });
}
String Button::Caption() const { return FromQt(As<QPushButton>(*this)->text()); }
void Button::SetCaption(const String& caption) { As<QPushButton>(*this)->setText(ToQt(caption)); }
void Button::SetDefault(bool isDefault) { As<QPushButton>(*this)->setDefault(isDefault); }
void Button::SetModalResult(ModalResult result) { result_ = result; }

} // namespace ui
