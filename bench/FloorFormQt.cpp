// The fair floor of the Qt start-up: a plain Qt program that makes the start form's own widgets — its two panels,
// seven labels, the emblem, the date, the five drop-down lists with their items and the two buttons, at the same
// places and in the same fonts and colours — and nothing else: no form layer, no other form.
#include "catalogue/Profile.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

// The emblem as the Qt build embeds it, at the size the form shows it.
extern const unsigned char Emblem[];
// Passed to loadFromData, since Emblem is declared without a bound and sizeof cannot measure it
// here.
extern const std::size_t EmblemSize;

namespace {

// The size is in pixels, not points, so the screen's resolution does not change how the text fits
// the fixed coordinates.
QFont Font(int pixels)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    return font;
}

// Changes one role in a copy of the widget's palette and sets it back, leaving the other colours
// alone. The role must be the one the widget draws its text with: Text for the lists and the date,
// WindowText for a label.
void Navy(QWidget* widget, QPalette::ColorRole role)
{
    QPalette palette = widget->palette();
    palette.setColor(role, QColor(0, 0, 128));
    widget->setPalette(palette);
}

// The font is set before adjustSize, which measures the text in the current font. The parent owns
// the label and deletes it.
QLabel* Label(QWidget* parent, const QString& text, int x, int y, int pixels)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Font(pixels));
    label->move(x, y);
    label->adjustSize();
    return label;
}

// Only the position and width of r count: its height is ignored, and callers pass 0. The real
// height is the size hint, asked for once the font is set because it depends on it.
template <class Items> QComboBox* Combo(QWidget* parent, QRect r, int pixels, const Items& items, int selected)
{
    auto* box = new QComboBox(parent);
    box->setFont(Font(pixels));
    box->setGeometry(r.x(), r.y(), r.width(), box->sizeHint().height());
    QStringList list;
    // The length is passed along, so an item need not end with a zero here.
    for (std::u16string_view item : items)
        list.append(QString::fromUtf16(item.data(), static_cast<qsizetype>(item.size())));
    box->addItems(list);
    // Must follow addItems: filling an empty list selects its first item, and only a later -1
    // leaves the box blank.
    box->setCurrentIndex(selected);
    Navy(box, QPalette::Text);
    return box;
}

// A child widget lets its parent's background show through unless autoFillBackground is on, so the
// white needs both that flag and the Window colour.
QFrame* Panel(QWidget* parent, QRect r, QFrame::Shadow shadow, int depth)
{
    auto* panel = new QFrame(parent);
    panel->setGeometry(r);
    panel->setFrameStyle(QFrame::Panel | shadow);
    panel->setLineWidth(depth);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

} // namespace

int main(int argc, char** argv)
{
    // Created before any widget, as Qt requires, and destroyed after the form, whose destructor
    // deletes the child widgets.
    QApplication application(argc, argv);
    QWidget form;
    form.setWindowTitle(QStringLiteral("Программа электронного анкетирования"));
    form.setFixedSize(481, 354);
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Light));
    form.setPalette(palette);
    form.setAutoFillBackground(true);

    QFrame* panel1 = Panel(&form, {0, 0, 481, 41}, QFrame::Raised, 1);
    auto* title = new QLabel(QStringLiteral("Пожалуйста, заполните все поля для начала работы"), panel1);
    title->setGeometry(0, 0, 481, 41);
    title->setFont(Font(13));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setWordWrap(true);
    Navy(title, QPalette::WindowText);

    auto* emblem = new QLabel(&form);
    emblem->setGeometry(16, 40, 105, 97);
    QPixmap pixmap;
    pixmap.loadFromData(Emblem, static_cast<uint>(EmblemSize));
    emblem->setPixmap(pixmap);
    emblem->setAlignment(Qt::AlignCenter);
    // The emblem starts at y 40, the last row of the 41-pixel top panel. Lowered, it stays under
    // the panel instead of covering that row.
    emblem->lower();

    Label(&form, QStringLiteral("Дата"), 286, 88, 13);
    auto* date = new QLineEdit(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat), &form);
    date->setGeometry(330, 83, 89, 24);
    date->setFont(Font(13));
    date->setReadOnly(true);
    date->setFocusPolicy(Qt::NoFocus);
    Navy(date, QPalette::Text);
    Label(&form, QStringLiteral("Территория"), 15, 144, 13);
    QComboBox* territory = Combo(&form, {104, 136, 316, 0}, 13, Territories, -1);
    Label(&form, QStringLiteral("Анкета"), 47, 183, 13);
    Combo(&form, {104, 176, 316, 0}, 11, AnketaItems, 3)->setEnabled(false);
    Label(&form, QStringLiteral("Категория"), 26, 224, 13);
    Combo(&form, {104, 216, 121, 0}, 13, CategoryItems, 2)->setEnabled(false);
    Label(&form, QStringLiteral("Возраст"), 272, 224, 13);
    Combo(&form, {336, 216, 84, 0}, 12, std::array<std::u16string_view, 0>{}, -1)->setEnabled(false);
    Label(&form, QStringLiteral("Ребёнок посещал  д/сад"), 242, 262, 11);
    Combo(&form, {376, 253, 44, 0}, 11, KinderGardenItems, -1)->setEnabled(false);

    QFrame* panel2 = Panel(&form, {0, 297, 481, 57}, QFrame::Sunken, 2);
    auto* start = new QPushButton(QStringLiteral("Начать анкетирование"), panel2);
    start->setGeometry(16, 13, 241, 33);
    start->setFont(Font(13));
    start->setDefault(true);
    auto* exit = new QPushButton(QStringLiteral("Выход"), panel2);
    exit->setGeometry(360, 13, 105, 33);
    exit->setFont(Font(13));

    // The window is not active yet; Qt remembers the choice and gives the list the focus when the
    // form is activated.
    territory->setFocus();
    form.show();
    return application.exec();
}
