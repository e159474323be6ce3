#include "platform/qt/Native.h"

#include "platform/Dialogs.h"
#include "platform/qt/Fonts.h"

#include <algorithm>
#include <limits>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFrame>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

namespace ui {

namespace {

QColor ToQColor(Color c) { return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)); }

QWidget* ParentWidget(Control& parent) { return parent.native().widget; }

// Display text: the program's line break is a carriage return.
QString DisplayText(const String& s)
{
    QString q = ToQt(s);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    q.replace(QChar(u'\r'), QChar(u'\n'));
    return q;
}

// The style draws the focus only in a window whose focus has moved by the keyboard, as Windows hides it until
// the keyboard is used. Tab alone counts for Qt; here any key does, so that a person who ticks with the space
// bar or moves on with Enter sees where the focus is.
class KeyboardCues : public QObject {
public:
    using QObject::QObject;
    static void Install()
    {
        static constexpr char Name[] = "keyboardCues";
        if (!qApp || qApp->findChild<QObject*>(QLatin1String(Name), Qt::FindDirectChildrenOnly))
            return;
        auto* cues = new KeyboardCues(qApp);
        cues->setObjectName(QLatin1String(Name));
        qApp->installEventFilter(cues);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            if (!window->testAttribute(Qt::WA_KeyboardFocusChange)) {
                window->setAttribute(Qt::WA_KeyboardFocusChange);
                if (QWidget* focused = window->focusWidget())
                    focused->update();
            }
        }
        return false;
    }
};

// Where the pointer is, asked of the window system once and then taken as known until the program next sees the
// pointer move, enter or leave one of its windows: until then the pointer has moved, if at all, outside the
// program's windows or where the program has yet to hear of it.
class PointerPlace : public QObject {
public:
    using QObject::QObject;
    static void Install()
    {
        if (!qApp || Instance())
            return;
        auto* place = new PointerPlace(qApp);
        place->setObjectName(QLatin1String(Name));
        qApp->installEventFilter(place);
    }
    static QPoint Get()
    {
        PointerPlace* place = Instance();
        if (!place)
            return QCursor::pos();
        if (!place->known_) {
            place->at_ = QCursor::pos();
            place->known_ = true;
        }
        return place->at_;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (known_ && (e->isPointerEvent() || e->type() == QEvent::Leave))
            known_ = false;
        return false;
    }

private:
    static constexpr char Name[] = "pointerPlace";
    static PointerPlace* Instance()
    {
        return qApp ? qApp->findChild<PointerPlace*>(QLatin1String(Name), Qt::FindDirectChildrenOnly) : nullptr;
    }
    QPoint at_;
    bool known_ = false;
};

class FormWindow : public QDialog {
public:
    explicit FormWindow(Form* form) : form_(form)
    {
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        setAutoFillBackground(true);
        KeyboardCues::Install();
        PointerPlace::Install();
    }
    ModalResult result = ModalResult::None;
    bool isMain = false;

    // Shows a control on this form. Qt asks the window system where the pointer is each time a control comes up
    // in the window the pointer was last in, so as to let the control know when it comes up under the pointer:
    // under X a round trip to the server for each of the dozens of controls a questionnaire screen shows. A
    // control that comes up away from the pointer is shown while a widget without a window holds the mouse
    // grab, for which Qt leaves the pointer alone; one that may come up under it is shown as Qt shows it.
    void ShowChild(QWidget* w)
    {
        if (QWidget::mouseGrabber() || PointerMayBeOver(w)) {
            w->setVisible(true);
            return;
        }
        if (!pointerStandIn_)
            pointerStandIn_ = std::make_unique<QWidget>();
        pointerStandIn_->grabMouse();
        w->setVisible(true);
        pointerStandIn_->releaseMouse();
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        if (!e->spontaneous()) {
            if (QScreen* screen = QGuiApplication::primaryScreen()) {
                QRect area = screen->availableGeometry();
                QRect frame = frameGeometry();
                move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
            }
            if (form_->OnShow)
                form_->OnShow();
        }
        QDialog::showEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // Escape closes no form: none of them has a cancel button.
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            return;
        }
        // Enter presses the focused button, or else the default one; no button becomes the default by itself.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled()) {
                focused->click();
                e->accept();
                return;
            }
        }
        QDialog::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override
    {
        QDialog::closeEvent(e);
        if (isMain && e->isAccepted())
            QCoreApplication::quit();
    }

private:
    bool PointerMayBeOver(const QWidget* w) const
    {
        if (!underMouse())
            return false;
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(PointerPlace::Get());
    }

    Form* form_;
    std::unique_ptr<QWidget> pointerStandIn_; // never shown: it has no window to grab the pointer with
};

// The widget behind a control, as the kind of widget it is.
template <class W> W* As(const Control& c) { return static_cast<W*>(c.native().widget.data()); }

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

// A panel's bevel lies outside its contents: a paint of the contents alone, as when a control on it changes,
// leaves the bevel as it is.
class PanelWidget : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (!contentsRect().contains(e->region().boundingRect()))
            QFrame::paintEvent(e);
    }
};

// Qt builds a combo box's drop-down list, a window of its own with a list view in it, as soon as the box's font
// is set, and each form sets the fonts of its boxes as it is created. This box hands its font on to the list when
// the list is first needed instead: when it opens, or when the box is measured.
class ComboWidget : public QComboBox {
public:
    using QComboBox::QComboBox;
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

class MemoWidget : public QTextEdit {
public:
    MemoWidget(Memo* owner, QWidget* parent) : QTextEdit(parent), owner_(owner)
    {
        setAcceptRichText(false);
        setTabChangesFocus(true); // Tab moves on to the next control, as in any dialog; it types nothing
    }
    bool centred = false;

    void ApplyAlignment()
    {
        if (!centred)
            return;
        QTextCursor cursor(document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(Qt::AlignHCenter);
        cursor.mergeBlockFormat(format);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!e->text().isEmpty() && !isReadOnly() &&
            !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            String typed = FromQt(e->text());
            const String before = typed;
            if (owner_->OnKeyPress)
                owner_->OnKeyPress(typed);
            if (typed != before) {
                if (typed != u"\x1b")
                    Insert(ToQt(typed));
                e->accept();
                return;
            }
            if (Adds(typed) && typed.size() > Room()) {
                Insert(ToQt(typed));
                e->accept();
                return;
            }
        }
        QTextEdit::keyPressEvent(e);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (!source->hasText())
            return;
        String text = FromQt(source->text());
        if (owner_->OnPaste)
            owner_->OnPaste(text);
        Insert(ToQt(text));
    }
    // Text from an input method (or a compose key) is filtered and limited as pasted text is; what is still
    // being composed is not text of the memo yet.
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        if (e->commitString().isEmpty() || isReadOnly()) {
            QTextEdit::inputMethodEvent(e);
            return;
        }
        String text = FromQt(e->commitString());
        if (owner_->OnPaste)
            owner_->OnPaste(text);
        bool cut = false;
        QInputMethodEvent filtered(e->preeditString(), e->attributes());
        filtered.setCommitString(Fit(ToQt(text), cut), e->replacementStart(), e->replacementLength());
        QTextEdit::inputMethodEvent(&filtered);
        e->accept();
        if (cut && owner_->OnLimit)
            owner_->OnLimit();
    }

private:
    // A key whose text adds to the memo rather than edits it (backspace, delete) or is ignored by it.
    static bool Adds(const String& typed)
    {
        if (typed.size() != 1)
            return true;
        const char16_t c = typed[0];
        return c == u'\r' || c == u'\n' || c == u'\t' || (c >= 0x20 && c != 0x7F);
    }
    // How many characters may replace the selection before the memo reaches its maximum length.
    std::size_t Room() const
    {
        const std::size_t limit = owner_->MaxLength();
        if (limit == 0)
            return std::numeric_limits<std::size_t>::max();
        const QTextCursor cursor = textCursor();
        const auto length = static_cast<std::size_t>(document()->characterCount() - 1);
        const auto kept = length - static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart());
        return kept < limit ? limit - kept : 0;
    }
    // The text cut to the room left, never between the two halves of a character outside the BMP.
    QString Fit(const QString& text, bool& cut) const
    {
        const std::size_t room = Room();
        cut = static_cast<std::size_t>(text.size()) > room;
        if (!cut)
            return text;
        qsizetype keep = static_cast<qsizetype>(room);
        if (keep > 0 && text.at(keep - 1).isHighSurrogate())
            --keep;
        return text.left(keep);
    }
    void Insert(const QString& text)
    {
        bool cut = false;
        const QString fitted = Fit(text, cut);
        if (!fitted.isEmpty())
            insertPlainText(fitted);
        if (cut && owner_->OnLimit)
            owner_->OnLimit();
    }

    Memo* owner_;
};

std::unique_ptr<Control::Native> Place(QWidget* w, Rect r)
{
    w->setGeometry(r.Left, r.Top, r.Width, r.Height);
    w->show();
    return std::make_unique<Control::Native>(w);
}

} // namespace

Color SystemHighlight3D()
{
    QColor c = QApplication::palette().color(QPalette::Light);
    return (Color(c.red()) << 16) | (Color(c.green()) << 8) | Color(c.blue());
}

// Control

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

// Form

Form::Form(std::string name) : Control(std::move(name), std::make_unique<Native>(new FormWindow(this), true))
{
    SetBackground(colors::White);
}
Form::~Form() = default;

String Form::Caption() const { return FromQt(native().widget->windowTitle()); }
void Form::SetCaption(const String& caption) { native().widget->setWindowTitle(ToQt(caption)); }
void Form::SetClientSize(int width, int height) { native().widget->setFixedSize(width, height); }
void Form::SetDialogBorder(bool dialog)
{
    FormWindow* w = As<FormWindow>(*this);
    w->setWindowFlag(Qt::WindowMinMaxButtonsHint, !dialog);
}
void Form::SetTabOrder(const std::vector<Control*>& order)
{
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->native().widget, order[i]->native().widget);
}
void Form::Show()
{
    As<FormWindow>(*this)->result = ModalResult::None;
    native().widget->show();
}
ModalResult Form::ShowModal()
{
    FormWindow* w = As<FormWindow>(*this);
    w->result = ModalResult::None;
    w->exec();
    return w->result == ModalResult::None ? ModalResult::Cancel : w->result;
}
void Form::SetModalResult(ModalResult result)
{
    FormWindow* w = As<FormWindow>(*this);
    w->result = result;
    if (result != ModalResult::None && w->isVisible())
        w->done(result == ModalResult::Ok ? QDialog::Accepted : QDialog::Rejected);
}
ModalResult Form::GetModalResult() const { return As<FormWindow>(*this)->result; }
void Form::Close() { native().widget->close(); }
void Form::MakeMainForm() { As<FormWindow>(*this)->isMain = true; }

// Panel

Panel::Panel(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), Place(new PanelWidget(ParentWidget(parent)), bounds))
{
}
void Panel::DockTo(Dock dock, int height)
{
    QWidget* w = native().widget;
    QWidget* p = w->parentWidget();
    const int width = p->width();
    if (dock == Dock::Top)
        w->setGeometry(0, 0, width, height);
    else if (dock == Dock::Bottom)
        w->setGeometry(0, p->height() - height, width, height);
}
void Panel::SetBevels(Bevel inner, Bevel outer)
{
    auto* f = As<QFrame>(*this);
    const int depth = (inner != Bevel::None) + (outer != Bevel::None);
    if (depth == 0) {
        f->setFrameStyle(QFrame::NoFrame);
        return;
    }
    const Bevel shown = outer != Bevel::None ? outer : inner;
    f->setFrameStyle(QFrame::Panel | (shown == Bevel::Raised ? QFrame::Raised : QFrame::Sunken));
    f->setLineWidth(depth);
}

// Label

Label::Label(Control& parent, std::string name, Rect bounds, const String& caption)
    : Control(std::move(name), Place(new QLabel(ParentWidget(parent)), bounds))
{
    As<QLabel>(*this)->setTextFormat(Qt::PlainText);
    native().autoSize = bounds.Width == 0 && bounds.Height == 0;
    SetCaption(caption);
}
String Label::Caption() const { return native().text; }
void Label::SetCaption(const String& caption)
{
    native().text = caption;
    As<QLabel>(*this)->setText(DisplayText(caption));
    if (native().autoSize)
        As<QLabel>(*this)->adjustSize();
}
void Label::SetAlignment(HAlign align, bool verticalCentre)
{
    Qt::Alignment a = align == HAlign::Center  ? Qt::AlignHCenter
                      : align == HAlign::Right ? Qt::AlignRight
                                               : Qt::AlignLeft;
    a |= verticalCentre ? Qt::AlignVCenter : Qt::AlignTop;
    As<QLabel>(*this)->setAlignment(a);
}
void Label::SetWordWrap(bool wrap) { As<QLabel>(*this)->setWordWrap(wrap); }
// AT-SPI names a combo box by its current item; the label it is "labelled by" says what it asks.
void Label::SetFocusControl(Control* control)
{
    QWidget* buddy = control ? control->native().widget.data() : nullptr;
    if (As<QLabel>(*this)->buddy() != buddy)
        As<QLabel>(*this)->setBuddy(buddy);
}
void Label::FillParent()
{
    QWidget* w = native().widget;
    QWidget* p = w->parentWidget();
    int frame = 0;
    if (auto* f = qobject_cast<QFrame*>(p))
        frame = f->frameWidth();
    w->setGeometry(frame, frame, p->width() - 2 * frame, p->height() - 2 * frame);
}

// Image

Image::Image(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), Place(new QLabel(ParentWidget(parent)), bounds))
{
    As<QLabel>(*this)->setAlignment(Qt::AlignCenter);
}
void Image::SetPicture(const unsigned char* data, std::size_t size)
{
    // Qt's own PNG reader, named: left to guess the format, Qt would first load and ask every image plugin
    // installed, at start-up.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    auto* label = As<QLabel>(*this);
    if (pixmap.width() > label->width() || pixmap.height() > label->height())
        pixmap = pixmap.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label->setPixmap(pixmap);
}
bool Image::HasPicture() const { return !As<QLabel>(*this)->pixmap().isNull(); }

// Button

struct ButtonHooks {
    static void Clicked(Button& b)
    {
        QWidget* top = b.native().widget->window();
        auto* form = dynamic_cast<FormWindow*>(top);
        if (form && b.result_ != ModalResult::None)
            form->result = b.result_;
        if (b.OnClick)
            b.OnClick();
        if (form && b.result_ != ModalResult::None && form->result != ModalResult::None && form->isVisible())
            form->done(form->result == ModalResult::Ok ? QDialog::Accepted : QDialog::Rejected);
    }
};

Button::Button(Control& parent, std::string name, Rect bounds, const String& caption)
    : Control(std::move(name), Place(new QPushButton(ParentWidget(parent)), bounds))
{
    auto* b = As<QPushButton>(*this);
    b->setAutoDefault(false); // only SetDefault makes a default button
    b->setText(ToQt(caption));
    QObject::connect(b, &QPushButton::clicked, [this] { ButtonHooks::Clicked(*this); });
}
String Button::Caption() const { return FromQt(As<QPushButton>(*this)->text()); }
void Button::SetCaption(const String& caption) { As<QPushButton>(*this)->setText(ToQt(caption)); }
void Button::SetDefault(bool isDefault) { As<QPushButton>(*this)->setDefault(isDefault); }
void Button::SetModalResult(ModalResult result) { result_ = result; }

// CheckBox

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

// ComboBox

namespace {
std::unique_ptr<Control::Native> PlaceCombo(ComboBox* owner, QWidget* parent, Rect r)
{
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

// Memo

Memo::Memo(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), Place(new MemoWidget(this, ParentWidget(parent)), bounds))
{
    As<QTextEdit>(*this)->setLineWrapMode(QTextEdit::WidgetWidth);
}
String Memo::Text() const
{
    QString raw = As<QTextEdit>(*this)->document()->toRawText();
    raw.replace(QChar(QChar::ParagraphSeparator), QChar(u'\n'));
    raw.replace(QChar(QChar::LineSeparator), QChar(u'\n'));
    return FromQt(raw);
}
void Memo::SetText(const String& text)
{
    lineCountHint_ = text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), u'\n'));
    As<MemoWidget>(*this)->setPlainText(ToQt(text));
    As<MemoWidget>(*this)->ApplyAlignment();
}
void Memo::AddLine(const String& line)
{
    auto* w = As<MemoWidget>(*this);
    lineCountHint_ += 1;
    if (lineCountHint_ == 1 && w->document()->isEmpty()) {
        w->setPlainText(ToQt(line));
    } else {
        QTextCursor cursor(w->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        cursor.insertText(ToQt(line));
    }
    w->ApplyAlignment();
}
void Memo::Clear()
{
    lineCountHint_ = 0;
    As<MemoWidget>(*this)->clear();
}
void Memo::SetReadOnly(bool readOnly) { As<QTextEdit>(*this)->setReadOnly(readOnly); }
void Memo::SetCentredLines(bool centred)
{
    As<MemoWidget>(*this)->centred = centred;
    As<MemoWidget>(*this)->ApplyAlignment();
}
void Memo::SetScrollBars(bool vertical)
{
    As<QTextEdit>(*this)->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    As<QTextEdit>(*this)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Edit

Edit::Edit(Control& parent, std::string name, Rect bounds)
    : Control(std::move(name), Place(new QLineEdit(ParentWidget(parent)), bounds))
{
}
String Edit::Text() const { return FromQt(As<QLineEdit>(*this)->text()); }
void Edit::SetText(const String& text) { As<QLineEdit>(*this)->setText(ToQt(text)); }
void Edit::SetReadOnly(bool readOnly) { As<QLineEdit>(*this)->setReadOnly(readOnly); }

// Application

Application::Application(int& argc, char** argv)
{
    if (!QCoreApplication::instance()) {
        new QApplication(argc, argv);
        ownsToolkit_ = true;
    }
    QApplication::setQuitOnLastWindowClosed(false);
}
Application::~Application()
{
    forms_.clear();
    if (ownsToolkit_)
        delete QCoreApplication::instance();
}
void Application::ShowMainForm()
{
    if (forms_.empty())
        return;
    forms_.front()->Show();
    QWidget* window = forms_.front()->native().widget;
    // The window system exposes the window before it is painted. Meanwhile nothing but a person's input is
    // handled; the timer only wakes the wait when no event comes.
    QTimer wake;
    wake.start(10);
    const QDeadlineTimer deadline(1000);
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents();
}
int Application::Run()
{
    if (forms_.empty())
        return 0;
    forms_.front()->Show();
    return QApplication::exec();
}

// Message boxes

ModalResult MessageBox(Form& owner, const String& text, const String& caption, Buttons buttons)
{
    QMessageBox box(QMessageBox::NoIcon, ToQt(caption), ToQt(text), QMessageBox::NoButton, owner.native().widget);
    QPushButton* ok = box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    if (buttons == Buttons::OkCancel)
        cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel ? cancel : ok);
    box.exec();
    return box.clickedButton() == ok ? ModalResult::Ok : ModalResult::Cancel;
}

void ShowErrorBox(const String& text)
{
    QMessageBox box(QMessageBox::Critical, ToQt(ApplicationTitle()), ToQt(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* ok = box.addButton(QStringLiteral("ОК"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace ui
