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

} // namespace ui
