/*
 * Drives Qt widgets with synthesized input and reads back what tests compare. The control helpers
 * first resolve a ui control to its native widget through Widget<>, which must be of the requested
 * type, and then send events to it or set its state. Text entry funnels through EnterText, whose
 * key route ends in TypeText. The remaining functions keep no state and deal with leftover windows
 * and colours.
 */
#include "support/Widgets.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace testing {

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }
std::u16string U(const QString& s) { return s.toStdU16String(); }

void ClickCheckBox(ui::CheckBox& box, Qt::MouseButton button)
{
    auto* w = Widget<QCheckBox>(box);
    QStyleOptionButton option;
    option.initFrom(w);
    // A click without a position lands in the middle of the widget, which on a wide box can be far
    // from the indicator.
    const QRect indicator = w->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, w);
    QTest::mouseClick(w, button, Qt::NoModifier, indicator.center());
}

void PickItem(ui::ComboBox& box, int index)
{
    auto* w = Widget<QComboBox>(box);
    w->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is raised by
    // hand, even when the index was already current.
    emit w->activated(index);
}

void ClickButton(ui::Button& button) { QTest::mouseClick(Widget<QPushButton>(button), Qt::LeftButton); }

void TypeText(QWidget* widget, const QString& text)
{
    // UCS-4 joins a surrogate pair into one element, hence one key event.
    for (const char32_t c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

void TypeText(QWidget* widget, const std::u16string& text) { TypeText(widget, Q(text)); }

void EnterText(QWidget* memo, Entry entry, const QString& text)
{
    switch (entry) {
    case Entry::Keys:
        TypeText(memo, text);
        break;
    case Entry::Paste:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        break;
    case Entry::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(memo, &commit);
        break;
    }
    }
}

QStringList HideVisibleWindows()
{
    QStringList visible;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) {
            visible << w->objectName();
            w->hide();
        }
    }
    return visible;
}

double ContrastRatio(QRgb a, QRgb b)
{
    auto luminance = [](QRgb c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    // Black and white give (1 + 0.05) / (0 + 0.05) = 21, equal colours 1; the order of the
    // arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// 0x102030 gives red 0x10, green 0x20 and blue 0x30, with full alpha.
QRgb ToRgb(ui::Color c) { return qRgb(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)); }

} // namespace testing
