// The form layer's controls as a person meets them on the Qt backend: the widget behind a control, clicks,
// picks and typing that go through Qt's own event handling.
#pragma once

#include "platform/Controls.h"
#include "platform/qt/Native.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>

namespace testing {

// The widget behind a control, found by its name.
template <class W = QWidget> W* Widget(const ui::Control& control)
{
    return qobject_cast<W*>(static_cast<QWidget*>(control.native().widget.data()));
}

QString Q(const std::u16string& s);
std::u16string U(const QString& s);

// Clicks a check box near its indicator, as a person would.
void ClickCheckBox(ui::CheckBox& box, Qt::MouseButton button = Qt::LeftButton);
// Picks an item of a combo box as a person would (its change handler runs).
void PickItem(ui::ComboBox& box, int index);
void ClickButton(ui::Button& button);
// Types a text into a widget key by key, one key event per character (a character outside the BMP is one
// key); QTest::keyClicks would lose every letter outside Latin-1.
void TypeText(QWidget* widget, const QString& text);
void TypeText(QWidget* widget, const std::u16string& text);

// How text enters a memo: typed key by key, pasted over the clipboard (Ctrl+V), or committed by an input method.
enum class Entry { Keys, Paste, InputMethod };
void EnterText(QWidget* memo, Entry entry, const QString& text);

// WCAG 2.1's contrast ratio of two colours (1 to 21), and a layer colour as a pixel.
double ContrastRatio(QRgb a, QRgb b);
QRgb ToRgb(ui::Color c);

// Hides every visible top-level window and returns their names: a test should leave none behind.
QStringList HideVisibleWindows();

} // namespace testing
