// What every control of the Qt backend does: its widget's name, place, visibility, font, colours, focus and
// accessible texts.
#include "platform/qt/Forms.h"

#include "platform/qt/Fonts.h"

#include <QAccessible>
#include <QApplication>

#include <cmath>

namespace ui {

QString DisplayText(const String& s)
{
    QString q = ToQt(s);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(QChar(u'\r'), QChar(u'\n'));
    return q;
}

namespace {
constexpr char LayerRectProperty[] = "layerRect";
constexpr char LayerFontProperty[] = "layerFontPixels";
constexpr char LayerAutoSizeProperty[] = "layerAutoSize";

double ScaleOf(const QWidget* w)
{
    const auto* form = dynamic_cast<const FormWindow*>(w->window());
    return form ? form->scale : 1.0;
}

// Edges are scaled, not sizes, so that controls that meet at 1 meet at every scale.
int Edge(int layer, double scale) { return static_cast<int>(std::lround(layer * scale)); }

QRect ScaledPlace(const QWidget* w, double scale)
{
    const QRect r = w->property(LayerRectProperty).toRect();
    const int left = Edge(r.left(), scale), top = Edge(r.top(), scale);
    return {left, top, Edge(r.left() + r.width(), scale) - left, Edge(r.top() + r.height(), scale) - top};
}

void ApplyLayerGeometry(QWidget* w, double scale)
{
    const QRect place = ScaledPlace(w, scale);
    if (w->property(LayerAutoSizeProperty).toBool()) {
        w->move(place.topLeft());
        w->adjustSize();
        return;
    }
    w->setGeometry(place);
}

void ApplyLayerFont(QWidget* w, double scale)
{
    QFont f = w->font();
    f.setPixelSize(std::max(1, Edge(w->property(LayerFontProperty).toInt(), scale)));
    w->setFont(f);
}
} // namespace

std::unique_ptr<Control::Native> Place(QWidget* w, Rect r)
{
    SetLayerGeometry(w, r);
    w->show();
    return std::make_unique<Control::Native>(w);
}

QRect LayerPlace(const QWidget* w) { return ScaledPlace(w, ScaleOf(w)); }

Rect LayerGeometry(const QWidget* w)
{
    const QVariant kept = w->property(LayerRectProperty);
    if (kept.isValid()) {
        const QRect r = kept.toRect();
        if (!w->property(LayerAutoSizeProperty).toBool())
            return {r.x(), r.y(), r.width(), r.height()};
    }
    const double scale = ScaleOf(w);
    const QRect g = w->geometry();
    const int left = Edge(g.x(), 1 / scale), top = Edge(g.y(), 1 / scale);
    return {left, top, Edge(g.x() + g.width(), 1 / scale) - left, Edge(g.y() + g.height(), 1 / scale) - top};
}

void SetLayerGeometry(QWidget* w, Rect r)
{
    w->setProperty(LayerRectProperty, QRect(r.Left, r.Top, r.Width, r.Height));
    ApplyLayerGeometry(w, ScaleOf(w));
}

Rect LayerInside(const QWidget* w)
{
    if (const auto* form = dynamic_cast<const FormWindow*>(w))
        return {0, 0, form->layerSize.width(), form->layerSize.height()};
    const Rect r = LayerGeometry(w);
    return {0, 0, r.Width, r.Height};
}

void FormWindow::Rescale(double newScale)
{
    scale = newScale;
    setFixedSize(Edge(layerSize.width(), scale), Edge(layerSize.height(), scale));
    if (!property(LayerFontProperty).isValid())
        setProperty(LayerFontProperty, QFontInfo(font()).pixelSize());
    ApplyLayerFont(this, scale);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->property(LayerFontProperty).isValid())
            ApplyLayerFont(w, scale);
        if (w->property(LayerRectProperty).isValid())
            ApplyLayerGeometry(w, scale);
    }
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
    if (dynamic_cast<const FormWindow*>(native_->widget.data())) {
        const QRect g = native_->widget->geometry();
        const Rect inside = LayerInside(native_->widget);
        return {g.x(), g.y(), inside.Width, inside.Height};
    }
    return LayerGeometry(native_->widget);
}
void Control::SetFont(const Font& font)
{
    QWidget* w = native_->widget;
    w->setProperty(LayerFontProperty, font.PixelHeight);
    w->setFont(ToQFont(font));
    const double scale = ScaleOf(w);
    if (scale != 1.0)
        ApplyLayerFont(w, scale);
    if (native_->autoSize) {
        w->setProperty(LayerAutoSizeProperty, true);
        w->adjustSize();
    }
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
// A focus given to the control that has it moves nothing, and a screen reader hears of no new focus: a new screen
// that gives its first answer the focus it kept from the screen before would go unheard, and Orca takes a focus
// event for the object it already presents as nothing new. The control is given to a reader as a new object, which
// has the focus, so that the reader presents it with its name, state and description.
void Control::SetFocus()
{
    QWidget* w = native_->widget;
    if (!w->hasFocus()) {
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(w))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    QAccessibleEvent focus(w, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}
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
