// Single-line edits.
#include "platform/qt/Widget.h"

#include <QLineEdit>

namespace ui {

Edit::Edit(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), Place(new QLineEdit(ParentWidget(parent)), bounds))
{
}
String Edit::Text() const { return FromQt(As<QLineEdit>(*this)->text()); }
void Edit::SetText(const String& text) { As<QLineEdit>(*this)->setText(ToQt(text)); }
void Edit::SetReadOnly(bool readOnly) { As<QLineEdit>(*this)->setReadOnly(readOnly); }
// Qt's password echo refuses copying and dragging, and its accessible object reports a protected text
// and gives only the dots.
void Edit::SetMasked(bool masked)
{
    As<QLineEdit>(*this)->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

} // namespace ui
