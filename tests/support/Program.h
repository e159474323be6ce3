// The program's four forms, created once per test program in the order the program creates them.
#pragma once

#include "engine/AnswerForm.h"
#include "platform/Dialogs.h"
#include "start/InfoUnit.h"
#include "engine/Otvet.h"
#include "start/TestUnit.h"
#include "platform/qt/Native.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <filesystem>
#include <string>

namespace testing {

// Creates the application object and the forms Form1, AnswersForm, OtvetForm and InfoForm.
void CreateProgram();
// Destroys them again.
void DestroyProgram();

// The widget behind a control, found by its name.
template <class W = QWidget>
W* Widget(const ui::Control& control)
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

// Hides every visible top-level window and returns their names: a test should leave none behind.
QStringList HideVisibleWindows();

// A temporary folder made the current folder for the lifetime of the object.
class TempCurrentFolder {
public:
    TempCurrentFolder();
    ~TempCurrentFolder();
    const std::filesystem::path& Path() const { return path_; }
    // The names of the files in it, sorted.
    std::vector<std::string> Files() const;
    std::string Read(const std::string& name) const;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

} // namespace testing
