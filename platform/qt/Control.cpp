// What every control of the Qt backend does: its widget's name, place, visibility, font, colours, focus and
// accessible texts.
#include "platform/qt/Forms.h"

#include "platform/qt/Fonts.h"

#include <QApplication>

namespace ui {

QString DisplayText(const String& s)
{
    QString q = ToQt(s);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(QChar(u'\r'), QChar(u'\n'));
    return q;
}

std::unique_ptr<Control::Native> Place(QWidget* w, Rect r)
{
    w->setGeometry(r.Left, r.Top, r.Width, r.Height);
    w->show();
    return std::make_unique<Control::Native>(w);
}

Color SystemHighlight3D()
{
    QColor c = QApplication::palette().color(QPalette::Light);
    return (Color(c.red()) << 16) | (Color(c.green()) << 8) | Color(c.blue());
}

Control::Control(std::string name, std::unique_ptr<Native> native) : name_(std::move(name)), native_(std::move(native))
{
    native_->widget->setObjectName(QString::fromStdString(name_));
}
Control::~Control() = default;

bool Control::Visible() const { return !native_->widget->isHidden(); }
// A control that comes or goes has Qt mark its area for the next paint, and the marks are joined one by one at a
// cost that grows with their number: a questionnaire screen exchanges dozens of controls at once. The parent's
// whole contents, marked first, take in every later mark of the controls on it at no cost.
void Control::SetVisible(bool visible)
{
    QWidget* w = native_->widget;
    if (w->isHidden() != visible)
        return;
    QWidget* parent = w->isWindow() ? nullptr : w->parentWidget();
    if (parent)
        parent->update(parent->contentsRect());
    if (auto* form = dynamic_cast<FormWindow*>(w->window()); visible && parent && parent->isVisible() && form)
        form->ShowChild(w);
    else
        w->setVisible(visible);
}
bool Control::Enabled() const { return native_->widget->isEnabled(); }
void Control::SetEnabled(bool enabled) { native_->widget->setEnabled(enabled); }
Rect Control::Bounds() const
{
    QRect g = native_->widget->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}
void Control::SetFont(const Font& font)
{
    native_->widget->setFont(ToQFont(font));
    if (native_->autoSize)
        native_->widget->adjustSize();
}
void Control::SetTextColor(Color color)
{
    // A disabled control keeps the system's disabled text colour, so that it looks disabled.
    QPalette p = native_->widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(group, role, ToQColor(color));
    native_->widget->setPalette(p);
}
void Control::SetBackground(Color color)
{
    QPalette p = native_->widget->palette();
    p.setColor(QPalette::Window, ToQColor(color));
    p.setColor(QPalette::Base, ToQColor(color));
    native_->widget->setPalette(p);
    native_->widget->setAutoFillBackground(true);
}
void Control::SetTabStop(bool tabStop) { native_->widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }
void Control::SetFocus() { native_->widget->setFocus(Qt::OtherFocusReason); }
bool Control::Focused() const { return native_->widget->hasFocus(); }
namespace {
// Qt tells an assistive technology of every name or description set, changed or not: the questionnaire sets
// them on every screen, mostly to what they were. The text is kept as given and reaches the widget only when it
// changes.
template <class Give> void SetAccessibleText(String& kept, const String& text, Give give)
{
    if (kept == text)
        return;
    kept = text;
    give(DisplayText(text));
}
} // namespace
void Control::SetAccessibleName(const String& name)
{
    QWidget* w = native_->widget;
    SetAccessibleText(native_->accessibleName, name, [w](const QString& text) { w->setAccessibleName(text); });
}
void Control::SetAccessibleDescription(const String& description)
{
    QWidget* w = native_->widget;
    SetAccessibleText(native_->accessibleDescription, description,
                      [w](const QString& text) { w->setAccessibleDescription(text); });
}

} // namespace ui
