// What stands behind a control in the Qt backend.
#pragma once

#include "platform/Controls.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace ui {

struct Control::Native {
    explicit Native(QWidget* w, bool owns = false) : widget(w), owned(owns) {}
    ~Native()
    {
        if (owned)
            delete widget.data();
    }
    QPointer<QWidget> widget;
    bool owned;
    String text;           // a label's caption as given, line breaks included
    String accessibleName; // as last given, before it became display text
    String accessibleDescription;
    bool autoSize = false; // a label placed without a size follows its text
};

inline QString ToQt(const String& s) { return QString::fromStdU16String(s); }
inline String FromQt(const QString& s) { return s.toStdU16String(); }

} // namespace ui
