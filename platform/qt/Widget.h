// The widget behind each control of the Qt backend, as the control kinds make, place and reach it.
#pragma once

#include "platform/qt/Native.h"

#include <memory>

#include <QColor>

namespace ui {

inline QColor ToQColor(Color c) { return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)); }

inline QWidget* ParentWidget(Control& parent) { return parent.native().widget; }

// Display text: the program's line break is a carriage return.
QString DisplayText(const String& s);

// The widget behind a control, as the kind of widget it is.
template <class W> W* As(const Control& c) { return static_cast<W*>(c.native().widget.data()); }

// A new control's widget, placed and shown on its parent.
std::unique_ptr<Control::Native> Place(QWidget* w, Rect r);

// The layer's places and sizes are those of the form as designed; a form that would not fit its screen's work area
// shows them scaled down by its layout scale (FormWindow::scale), its fonts with them. A control's place as the
// layer gave it, and its place on its form at the form's scale.
Rect LayerGeometry(const QWidget* w);
QRect LayerPlace(const QWidget* w);
void SetLayerGeometry(QWidget* w, Rect r);
// The size of a control's or a form's inside in the layer's pixels.
Rect LayerInside(const QWidget* w);

} // namespace ui
