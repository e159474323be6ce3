// The window of a form: its modal result, the keys it handles itself, and how it shows its controls.
#pragma once

#include "platform/qt/Widget.h"

#include <memory>

#include <QDialog>

namespace ui {

class FormWindow : public QDialog {
public:
    explicit FormWindow(Form* form);
    ModalResult result = ModalResult::None;
    bool isMain = false;

    // Shows a control on this form. Qt asks the window system where the pointer is each time a control comes up
    // in the window the pointer was last in, so as to let the control know when it comes up under the pointer:
    // under X a round trip to the server for each of the dozens of controls a questionnaire screen shows. A
    // control that comes up away from the pointer is shown while a widget without a window holds the mouse
    // grab, for which Qt leaves the pointer alone; one that may come up under it is shown as Qt shows it.
    void ShowChild(QWidget* w);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool PointerMayBeOver(const QWidget* w) const;

    Form* form_;
    std::unique_ptr<QWidget> pointerStandIn_; // never shown: it has no window to grab the pointer with
};

} // namespace ui
