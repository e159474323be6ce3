// What stands behind a control in the Win32 backend.
#pragma once

#include "platform/Controls.h"

#include <windows.h>
// The form layer has a MessageBox of its own; the system's is called as MessageBoxW.
#undef MessageBox

#include <memory>
#include <utility>
#include <vector>

namespace Gdiplus {
class Bitmap;
}

namespace ui {

enum class Kind { Form, Panel, Label, Image, Button, CheckBox, ComboBox, Memo, Edit };

// What only a form has: its window state, its modal loop and its keyboard order.
struct FormState {
    int clientWidth = 0;
    int clientHeight = 0;
    bool dialogBorder = false;
    bool isMain = false;
    bool modal = false;     // its modal loop runs
    bool modalDone = false; // the modal loop is to end
    ModalResult result = ModalResult::None;
    std::vector<Control::Native*> controls;                              // every control of the form, in creation order
    std::vector<std::pair<Control::Native*, Control::Native*>> tabPairs; // "second comes right after first"
    Control::Native* lastFocus = nullptr;
    Control::Native* defaultButton = nullptr;
};

struct Control::Native {
    Native(Kind k, Native* parentNative);
    ~Native();
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    Kind kind;
    Control* owner = nullptr; // set by the Control constructor
    Native* parent;           // null for a form
    Native* form;             // the form this control belongs to (itself for a form)
    HWND hwnd = nullptr;

    HFONT font = nullptr; // owned; null: the parent's font
    bool hasTextColor = false;
    COLORREF textColor = 0;
    bool hasBackground = false;
    COLORREF background = 0;
    HBRUSH brush = nullptr; // owned, of the background
    bool enabled = true;

    // Label
    String text;           // the caption as given, line breaks included
    bool autoSize = false; // a label placed without a size follows its text
    HAlign align = HAlign::Left;
    bool verticalCentre = true;
    bool wordWrap = false;

    // Panel
    Bevel inner = Bevel::None;
    Bevel outer = Bevel::None;

    // Image
    std::unique_ptr<Gdiplus::Bitmap> picture;

    // ComboBox: what happened since the person last settled on an item
    HWND list = nullptr;
    bool notifyPosted = false;
    bool sawSelChange = false;
    bool sawSelEndOk = false;
    bool droppedGesture = false;
    int dropIndex = -1;

    // CheckBox: the mouse buttons pressed on the box and not released yet
    unsigned pressedButtons = 0;

    // Memo
    bool centred = false;
    bool readOnly = false;
    bool verticalScrollBar = false;
    wchar_t highSurrogate = 0;

    std::unique_ptr<FormState> formState; // for a form
};

} // namespace ui
