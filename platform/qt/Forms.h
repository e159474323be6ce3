// The window of a form: its modal result, the keys it handles itself, and how it shows its controls.
#pragma once

#include "platform/qt/Widget.h"

#include <memory>

#include <QDialog>

namespace ui {

// The application's backdrop while it shows one (Application::ShowBackdrop), or null: the forms stay above it.
QWidget* BackdropWidget();

class FormWindow : public QDialog {
public:
    explicit FormWindow(Form* form);
    ModalResult result = ModalResult::None;
    bool isMain = false;
    QSize layerSize;    // the client area as the layer gave it
    double scale = 1.0; // of the layout: below 1 where the form would not fit its screen's work area

    // Every control takes its place, size and font at the scale.
    void Rescale(double newScale);
    bool closingByCode = false; // Close() or a modal result, which close the form whatever its close box does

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
    // The largest scale up to 1 at which the form fits the work area of its screen, but none at which the form is
    // smaller on the screen than its layout at 96 dots per inch; then a place inside the area, centred on it (from
    // its top left corner where even that layout is larger than the area).
    void FitToWorkArea();
    bool PointerMayBeOver(const QWidget* w) const;

    Form* form_;
    std::unique_ptr<QWidget> pointerStandIn_; // never shown: it has no window to grab the pointer with
};

} // namespace ui
