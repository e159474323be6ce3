// Forms: their window, showing and modal showing, closing; and the message boxes they own.
#include "platform/qt/Forms.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace ui {

namespace {

// The style draws the focus only in a window whose focus has moved by the keyboard (Tab), and Qt forgets it at
// every other move of the focus. A respondent is to see where the focus is from the moment a form shows, whatever
// moved it there: each window counts as one whose focus the keyboard moved.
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
        if ((e->type() == QEvent::FocusIn || e->type() == QEvent::Show) && watched->isWidgetType()) {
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

} // namespace

FormWindow::FormWindow(Form* form) : form_(form)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setAutoFillBackground(true);
    KeyboardCues::Install();
    PointerPlace::Install();
}

void FormWindow::ShowChild(QWidget* w)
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

void FormWindow::showEvent(QShowEvent* e)
{
    if (!e->spontaneous()) {
        FitToWorkArea();
        if (form_->OnShow)
            form_->OnShow();
        QWidget* backdrop = BackdropWidget();
        if (backdrop && windowHandle() && !windowHandle()->transientParent())
            windowHandle()->setTransientParent(backdrop->windowHandle());
    }
    QDialog::showEvent(e);
}

void FormWindow::keyPressEvent(QKeyEvent* e)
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

void FormWindow::closeEvent(QCloseEvent* e)
{
    if (!CloseBoxesEnabled() && !closingByCode) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
    if (isMain && e->isAccepted())
        QCoreApplication::quit();
}

void FormWindow::FitToWorkArea()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen || layerSize.isEmpty())
        return;
    const QRect area = screen->availableGeometry();
    // The frame is the window manager's; before the window was first shown, a caption and thin borders.
    QSize frame = frameGeometry().size() - size();
    if (frame.isEmpty())
        frame = QSize(8, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8);
    const double fits = std::min(double(area.width() - frame.width()) / layerSize.width(),
                                 double(area.height() - frame.height()) / layerSize.height());
    const double smallest = 1.0 / screen->devicePixelRatio();
    const double wanted = std::max(smallest, std::min(1.0, fits));
    if (wanted != scale)
        Rescale(wanted);
    const QSize outer = size() + frame;
    const int left = area.left() + (area.width() - outer.width()) / 2;
    const int top = area.top() + (area.height() - outer.height()) / 2;
    move(std::max(area.left(), std::min(left, area.right() + 1 - outer.width())),
         std::max(area.top(), std::min(top, area.bottom() + 1 - outer.height())));
}

bool FormWindow::PointerMayBeOver(const QWidget* w) const
{
    if (!underMouse())
        return false;
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(PointerPlace::Get());
}

Form::Form(std::string name) : Control(std::move(name), std::make_unique<Native>(new FormWindow(this), true))
{
    SetBackground(colors::White);
}
Form::~Form() = default;

String Form::Caption() const { return FromQt(native().widget->windowTitle()); }
void Form::SetCaption(const String& caption) { native().widget->setWindowTitle(ToQt(caption)); }
void Form::SetClientSize(int width, int height)
{
    FormWindow* w = As<FormWindow>(*this);
    w->layerSize = QSize(width, height);
    w->Rescale(w->scale);
}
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
    if (result != ModalResult::None && w->isVisible()) {
        const bool byCode = std::exchange(w->closingByCode, true);
        w->done(result == ModalResult::Ok ? QDialog::Accepted : QDialog::Rejected);
        w->closingByCode = byCode;
    }
}
void Form::Close()
{
    FormWindow* w = As<FormWindow>(*this);
    const bool byCode = std::exchange(w->closingByCode, true);
    w->close();
    w->closingByCode = byCode;
}
void Form::MakeMainForm() { As<FormWindow>(*this)->isMain = true; }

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

void CloseMessageBoxes()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            box->close();
}

void ShowCommandLineText(const String& text, bool error)
{
    const QByteArray bytes = ToQt(text).toLocal8Bit() + '\n';
    std::fputs(bytes.constData(), error ? stderr : stdout);
    std::fflush(error ? stderr : stdout);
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
