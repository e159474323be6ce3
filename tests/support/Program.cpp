#include "support/Program.h"

#include "platform/qt/Native.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace testing {

namespace {
ui::Application* application = nullptr;
int argcStore = 1;
char programName[] = "anketa-test";
char* argvStore[] = {programName, nullptr};
} // namespace

void CreateProgram()
{
    application = new ui::Application(argcStore, argvStore);
    ui::SetApplicationTitle(u"Программа электронного анкетирования");
    application->CreateForm(Form1);
    application->CreateForm(AnswersForm);
    application->CreateForm(OtvetForm);
    application->CreateForm(InfoForm);
}

void DestroyProgram()
{
    delete application;
    application = nullptr;
    Form1 = nullptr;
    AnswersForm = nullptr;
    OtvetForm = nullptr;
    InfoForm = nullptr;
}

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }
std::u16string U(const QString& s) { return s.toStdU16String(); }

void ClickCheckBox(ui::CheckBox& box, Qt::MouseButton button)
{
    auto* w = Widget<QCheckBox>(box);
    QStyleOptionButton option;
    option.initFrom(w);
    const QRect indicator = w->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, w);
    QTest::mouseClick(w, button, Qt::NoModifier, indicator.center());
}

void PickItem(ui::ComboBox& box, int index)
{
    auto* w = Widget<QComboBox>(box);
    w->setCurrentIndex(index);
    emit w->activated(index);
}

void ClickButton(ui::Button& button) { QTest::mouseClick(Widget<QPushButton>(button), Qt::LeftButton); }

void TypeText(QWidget* widget, const QString& text)
{
    for (const char32_t c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

void TypeText(QWidget* widget, const std::u16string& text) { TypeText(widget, Q(text)); }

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

TempCurrentFolder::TempCurrentFolder()
{
    previous_ = std::filesystem::current_path();
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("anketa-test-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
}

TempCurrentFolder::~TempCurrentFolder()
{
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TempCurrentFolder::Files() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string TempCurrentFolder::Read(const std::string& name) const
{
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace testing
