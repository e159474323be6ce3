// Drop-down-list combo boxes: the change handler runs only when a person has picked an item.
#include "platform/qt/Widget.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QPainter>

namespace ui {

namespace {

// Qt builds a combo box's drop-down list, a window of its own with a list view in it, as soon as the box's font
// is set, and each form sets the fonts of its boxes as it is created. This box hands its font on to the list when
// the list is first needed instead: when it opens, or when the box is measured.
class ComboWidget : public QComboBox {
public:
    // A disabled box shows its item in grey, not in its own colour, so that it looks disabled, but dark enough
    // to be read: the edition's locked boxes tell the respondent which questionnaire this is.
    explicit ComboWidget(QWidget* parent) : QComboBox(parent)
    {
        QPalette p = palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, role, ToQColor(DisabledTextColour));
        setPalette(p);
    }
    void showPopup() override
    {
        PassFontOn();
        QComboBox::showPopup();
    }
    QSize sizeHint() const override
    {
        PassFontOn();
        return QComboBox::sizeHint();
    }
    QSize minimumSizeHint() const override
    {
        PassFontOn();
        return QComboBox::minimumSizeHint();
    }

protected:
    // A border that stands out from the form around the box, as the style's pale frame does not.
    void paintEvent(QPaintEvent* e) override
    {
        QComboBox::paintEvent(e);
        QPainter p(this);
        p.setPen(ToQColor(isEnabled() ? BoxBorderColour : DisabledBorderColour));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::FontChange && !List()) {
            fontPending_ = true;
            QWidget::changeEvent(e);
            return;
        }
        if (e->type() == QEvent::EnabledChange && listDisabled_ && isEnabled()) {
            listDisabled_ = false;
            List()->setEnabled(true);
        }
        QComboBox::changeEvent(e);
    }

private:
    // The list is the one frame among a non-editable box's children.
    QWidget* List() const { return findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly); }
    void PassFontOn() const
    {
        if (!fontPending_)
            return;
        fontPending_ = false;
        auto* self = const_cast<ComboWidget*>(this);
        QEvent change(QEvent::FontChange);
        self->QComboBox::changeEvent(&change);
        // Qt disables a box's list with the box, but leaves a list made while the box is disabled enabled.
        if (!isEnabled()) {
            self->listDisabled_ = true;
            List()->setEnabled(false);
        }
    }

    mutable bool fontPending_ = false;
    bool listDisabled_ = false; // disabled here, for a box that was disabled when its list was made
};

// What a screen reader finds of a box: its name (the label's text beside it) and, as its value and as its text, the
// item it shows. Qt's own interface gives the value only as a property that Orca does not read for a box that has
// a list: Orca reads a box's text, so the item shown is the text here, and the list, a window of its own, is no
// child of the box.
class ComboAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ComboAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value || (t == QAccessible::Name && widget()->accessibleName().isEmpty()))
            return Shown();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << QAccessibleActionInterface::showMenuAction();
    }
    void doAction(const QString& action) override
    {
        if (action == QAccessibleActionInterface::showMenuAction())
            Box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

    // The text: the item shown, read only, without a caret or a selection.
    QString text(int start, int end) const override { return Shown().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
    QString Shown() const { return Box()->currentText(); }
};

QAccessibleInterface* ComboAccessibleFor(const QString&, QObject* object)
{
    auto* box = dynamic_cast<ComboWidget*>(object);
    return box ? new ComboAccessible(box) : nullptr;
}

} // namespace

namespace {
std::unique_ptr<Control::Native> PlaceCombo(ComboBox* owner, QWidget* parent, Rect r)
{
    static const bool accessible = (QAccessible::installFactory(ComboAccessibleFor), true);
    (void)accessible;
    auto* combo = new ComboWidget(parent);
    combo->setEditable(false);
    QObject::connect(combo, &QComboBox::activated, [owner](int) {
        if (owner->OnChange)
            owner->OnChange();
    });
    if (r.Height == 0)
        r.Height = combo->sizeHint().height();
    return Place(combo, r);
}
} // namespace

ComboBox::ComboBox(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), PlaceCombo(this, ParentWidget(parent), bounds))
{
    As<QComboBox>(*this)->setCurrentIndex(-1);
}
StringList ComboBox::Items() const
{
    auto* c = As<QComboBox>(*this);
    StringList items;
    for (int i = 0; i < c->count(); ++i)
        items.push_back(FromQt(c->itemText(i)));
    return items;
}
int ComboBox::ItemCount() const { return As<QComboBox>(*this)->count(); }
void ComboBox::AddItem(const String& item)
{
    auto* c = As<QComboBox>(*this);
    const int index = c->currentIndex();
    c->addItem(ToQt(item));
    c->setCurrentIndex(index); // adding never selects
}
void ComboBox::SetItems(const StringList& items)
{
    auto* c = As<QComboBox>(*this);
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& item : items)
        list.append(ToQt(item));
    // The same items again keep the list the box has; only the selection goes, as with a new list.
    bool same = c->count() == list.size();
    for (int i = 0; same && i < c->count(); ++i)
        same = c->itemText(i) == list[i];
    if (!same) {
        ClearItems();
        c->addItems(list);
    }
    if (c->currentIndex() != -1)
        c->setCurrentIndex(-1);
}
// An empty box has nothing to clear: Qt would still tell the box its list was made anew.
void ComboBox::ClearItems()
{
    if (As<QComboBox>(*this)->count() != 0)
        As<QComboBox>(*this)->clear();
}
int ComboBox::ItemIndex() const { return As<QComboBox>(*this)->currentIndex(); }
void ComboBox::SetItemIndex(int index)
{
    auto* c = As<QComboBox>(*this);
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
}
String ComboBox::Text() const { return FromQt(As<QComboBox>(*this)->currentText()); }

} // namespace ui
