// Check boxes: the mouse-up handler runs on every release of a mouse button pressed on the box.
#include "platform/qt/Widget.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {

class CheckBoxWidget : public QCheckBox {
public:
    CheckBoxWidget(CheckBox* owner, QWidget* parent) : QCheckBox(parent), owner_(owner)
    {
        // A person's toggle other than by the mouse: the space bar and a screen reader's press end in a click,
        // a screen reader's toggle action changes the state alone.
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (!byMouse_)
                KeyToggled();
        });
        connect(this, &QAbstractButton::toggled, this, [this] {
            if (!byMouse_ && !byCode && !inClick_)
                KeyToggled();
        });
    }
    bool byCode = false; // while the state is set from code

protected:
    // The box is drawn at the size of the control, whatever the form's scale: 13 of its 17 pixels, with a border
    // that stands out from the white around it and a ring around it while it has the focus.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal unit = std::min(width(), height()) / 17.0; // a pixel of the layout
        const QRectF box(std::round((width() - 13 * unit) / 2), std::round((height() - 13 * unit) / 2), 13 * unit,
                         13 * unit);
        if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) // as the style shows the focus
            p.fillRect(box.adjusted(-2 * unit, -2 * unit, 2 * unit, 2 * unit), ToQColor(FocusColour));
        p.fillRect(box, isDown() ? QColor(0xE0E0E0) : QColor(Qt::white));
        const qreal line = std::max(1.0, std::round(unit));
        p.setPen(QPen(ToQColor(isEnabled() ? BoxBorderColour : DisabledBorderColour), line));
        p.drawRect(box.adjusted(line / 2, line / 2, -line / 2, -line / 2));
        if (isChecked()) {
            QPainterPath tick;
            tick.moveTo(box.left() + 3 * unit, box.top() + 6.5 * unit);
            tick.lineTo(box.left() + 5.5 * unit, box.top() + 9 * unit);
            tick.lineTo(box.left() + 10 * unit, box.top() + 4 * unit);
            p.setPen(QPen(ToQColor(colors::Navy), 2 * unit, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.drawPath(tick);
        }
    }

    // The whole box takes the click, not only the square the style draws in it, so that a click anywhere on
    // it has toggled it before the mouse-up handler runs.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void mousePressEvent(QMouseEvent* e) override
    {
        QCheckBox::mousePressEvent(e);
        e->accept(); // keep every button's release on this box
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        byMouse_ = true;
        QCheckBox::mouseReleaseEvent(e); // a left click toggles here
        byMouse_ = false;
        e->accept();
        if (owner_->OnMouseUp) {
            MouseButton b = e->button() == Qt::LeftButton    ? MouseButton::Left
                            : e->button() == Qt::RightButton ? MouseButton::Right
                                                             : MouseButton::Middle;
            owner_->OnMouseUp(b);
        }
    }
    // Up and Down go to the nearest box above or below among the boxes beside this one and stop at the ends;
    // Qt's own arrow keys would go on to any button of the window.
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool up = e->key() == Qt::Key_Up;
        if ((!up && e->key() != Qt::Key_Down) || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            QCheckBox::keyPressEvent(e);
            return;
        }
        e->accept();
        QCheckBox* best = nullptr;
        for (QCheckBox* box : parentWidget()->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly)) {
            if (box == this || !box->isVisible() || !box->isEnabled() || (up ? box->y() >= y() : box->y() <= y()))
                continue;
            if (!best || (up ? box->y() > best->y() : box->y() < best->y()))
                best = box;
        }
        if (best)
            best->setFocus(up ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    }
    void nextCheckState() override
    {
        inClick_ = true; // the click that follows runs the handler
        QCheckBox::nextCheckState();
        inClick_ = false;
    }

private:
    void KeyToggled()
    {
        if (owner_->OnKeyToggle)
            owner_->OnKeyToggle();
    }

    CheckBox* owner_;
    bool byMouse_ = false;
    bool inClick_ = false;
};

} // namespace

CheckBox::CheckBox(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), Place(new CheckBoxWidget(this, ParentWidget(parent)), bounds))
{
}
bool CheckBox::Checked() const { return As<QCheckBox>(*this)->isChecked(); }
void CheckBox::SetChecked(bool checked)
{
    auto* box = As<CheckBoxWidget>(*this);
    box->byCode = true;
    box->setChecked(checked);
    box->byCode = false;
}

} // namespace ui
