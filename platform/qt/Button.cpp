// Push buttons: the default button, and what pressing one does to its form.
#include "platform/qt/Forms.h"

#include <QPushButton>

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

Button::Button(Control& parent, std::string name, Rect bounds, const String& caption)
    : Control(std::move(name), Place(new QPushButton(ParentWidget(parent)), bounds))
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
