// Reads a window of the running program as a screen reader reads it, through the accessible objects (MSAA) of its
// controls, and checks that every check box, combo box and read-only field is named by the label a sighted person
// reads beside it: the nearest label on the same line, to either side.
//
// Usage: anketa-a11y-probe CAPTION [--question | --introduction | --announced READY-FILE]
//   --question      also: the focus is on the first answer control, described by the question and its comment
//                   (the two labels above the answers), and no other answer control has a description
//   --introduction  also: the form is described by the whole text of its memo
//   --announced     instead: listens to the window's events from another process as a screen reader does, makes
//                   READY-FILE and waits (20 s at most) for the question above the answers to change; then the
//                   control with the focus must have told of its focus or of a new name, so that a reader
//                   presents the new screen
// A combo box that shows an item must give that item as its value.
// Prints what it read, one control a line (UTF-8); exits 0 when everything holds, 1 when not, 2 when no visible
// window has that caption.
#include <windows.h>

#include <oleacc.h>

#include "files/Text.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& w) { return files::Utf8(std::u16string(w.begin(), w.end())); }

// Line breaks shown as such, so that a line of the output stays one line.
std::string Shown(const std::wstring& w)
{
    std::wstring s;
    for (wchar_t c : w)
        s += c == L'\r' ? std::wstring(L"\\r") : c == L'\n' ? std::wstring(L"\\n") : std::wstring(1, c);
    return Utf8(s);
}

// The window's text as the window itself answers it: an edit's text lives in the edit, which the system's copy of
// the caption does not follow.
std::wstring Text(HWND h)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return {};
    std::wstring s(static_cast<std::size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXT, s.size(), reinterpret_cast<LPARAM>(s.data()), SMTO_ABORTIFHUNG, 2000,
                             &copied))
        return {};
    s.resize(static_cast<std::size_t>(copied));
    return s;
}

std::wstring ClassOf(HWND h)
{
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
}

struct Read {
    bool found = false;
    std::wstring name, description, value;
    long role = 0, state = 0;
};

// What the window's accessible object says of itself.
Read Accessible(HWND h)
{
    Read read;
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(h, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        !object)
        return read;
    read.found = true;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK && text)
        read.name = text;
    SysFreeString(text);
    text = nullptr;
    if (object->get_accDescription(self, &text) == S_OK && text)
        read.description = text;
    SysFreeString(text);
    text = nullptr;
    if (object->get_accValue(self, &text) == S_OK && text)
        read.value = text;
    SysFreeString(text);
    VARIANT v;
    VariantInit(&v);
    if (object->get_accRole(self, &v) == S_OK && v.vt == VT_I4)
        read.role = v.lVal;
    VariantClear(&v);
    if (object->get_accState(self, &v) == S_OK && v.vt == VT_I4)
        read.state = v.lVal;
    VariantClear(&v);
    object->Release();
    return read;
}

enum class Kind { Label, CheckBox, ComboBox, Field, Memo, Other };

struct Item {
    HWND h;
    HWND parent;
    Kind kind;
    RECT r; // on the screen
    std::wstring text;
};

Kind KindOf(HWND h)
{
    const std::wstring cls = ClassOf(h);
    const LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
    if (cls == L"AnketaLabel")
        return Kind::Label;
    if (_wcsicmp(cls.c_str(), L"Button") == 0) {
        const LONG_PTR type = style & BS_TYPEMASK;
        return type == BS_AUTOCHECKBOX || type == BS_CHECKBOX ? Kind::CheckBox : Kind::Other;
    }
    if (_wcsicmp(cls.c_str(), L"ComboBox") == 0)
        return Kind::ComboBox;
    if (_wcsicmp(cls.c_str(), L"Edit") == 0)
        return (style & ES_MULTILINE) ? Kind::Memo : (style & ES_READONLY) ? Kind::Field : Kind::Other;
    return Kind::Other;
}

const char* KindName(Kind k)
{
    switch (k) {
    case Kind::CheckBox:
        return "check box";
    case Kind::ComboBox:
        return "combo box";
    case Kind::Field:
        return "field";
    default:
        return "control";
    }
}

BOOL CALLBACK Collect(HWND h, LPARAM l)
{
    if (!IsWindowVisible(h))
        return TRUE;
    auto& items = *reinterpret_cast<std::vector<Item>*>(l);
    Item item{h, GetParent(h), KindOf(h), {}, Text(h)};
    GetWindowRect(h, &item.r);
    items.push_back(item);
    return TRUE;
}

struct Search {
    std::wstring caption;
    HWND found = nullptr;
};

BOOL CALLBACK FindTop(HWND h, LPARAM l)
{
    auto& search = *reinterpret_cast<Search*>(l);
    if (IsWindowVisible(h) && Text(h) == search.caption) {
        search.found = h;
        return FALSE;
    }
    return TRUE;
}

// The nearest label of the same parent on the same line, to either side.
const Item* LabelBeside(const Item& control, const std::vector<Item>& items)
{
    const Item* best = nullptr;
    long bestGap = 0;
    for (const Item& label : items) {
        if (label.kind != Kind::Label || label.parent != control.parent || label.r.top >= control.r.bottom ||
            label.r.bottom <= control.r.top)
            continue;
        const long gap =
            label.r.left >= control.r.right ? label.r.left - control.r.right : control.r.left - label.r.right;
        if (gap < 0)
            continue; // overlapping: not beside
        if (!best || gap < bestGap) {
            best = &label;
            bestGap = gap;
        }
    }
    return best;
}

bool Above(const Item& a, const Item& b) { return a.r.top != b.r.top ? a.r.top < b.r.top : a.r.left < b.r.left; }

int failures = 0;

void Fail(const std::string& what)
{
    std::printf("FAIL: %s\n", what.c_str());
    ++failures;
}

} // namespace

// The events a screen reader hears, from the program's process: which windows told of their focus or a new name.
std::vector<HWND> told;

void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND h, LONG object, LONG child, DWORD, DWORD)
{
    if ((event == EVENT_OBJECT_FOCUS || event == EVENT_OBJECT_NAMECHANGE) && object == OBJID_CLIENT &&
        child == CHILDID_SELF)
        told.push_back(h);
}

// The text of the first label of the window's top panel: the question.
std::wstring QuestionOf(HWND top)
{
    std::vector<Item> items;
    EnumChildWindows(top, Collect, reinterpret_cast<LPARAM>(&items));
    std::sort(items.begin(), items.end(), Above);
    for (const Item& item : items)
        if (item.kind == Kind::Label)
            return item.text;
    return {};
}

void Pump(DWORD milliseconds)
{
    const DWORD end = GetTickCount() + milliseconds;
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        Sleep(20);
    }
}

int Announced(HWND top, const wchar_t* readyFile)
{
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(top, &process);
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE, nullptr, Heard, process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) {
        std::printf("FAIL: no event hook\n");
        return 1;
    }
    const std::wstring before = QuestionOf(top);
    if (HANDLE ready = CreateFileW(readyFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ready != INVALID_HANDLE_VALUE)
        CloseHandle(ready);
    bool changed = false;
    for (int waited = 0; waited < 200 && !changed; ++waited) {
        Pump(100);
        changed = QuestionOf(top) != before;
    }
    Pump(1000); // the events of the new screen, which follow its question
    UnhookWinEvent(hook);
    if (!changed) {
        std::printf("FAIL: the question \"%s\" did not change\n", Shown(before).c_str());
        return 1;
    }
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(thread, &info);
    std::printf("question\t\"%s\"\nfocus\t\"%s\"\tevents heard\t%zu\n", Shown(QuestionOf(top)).c_str(),
                Shown(Accessible(info.hwndFocus).name).c_str(), told.size());
    if (std::find(told.begin(), told.end(), info.hwndFocus) == told.end()) {
        std::printf("FAIL: the new screen's focused control told a screen reader nothing\n");
        return 1;
    }
    return 0;
}

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: anketa-a11y-probe CAPTION [--question | --introduction | --announced FILE]\n");
        return 2;
    }
    const std::wstring mode = argc > 2 ? argv[2] : L"";
    CoInitialize(nullptr);
    Search search{argv[1]};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        std::printf("no visible window \"%s\"\n", Utf8(search.caption).c_str());
        return 2;
    }
    HWND top = search.found;
    if (mode == L"--announced") {
        const int status = argc > 3 ? Announced(top, argv[3]) : 2;
        CoUninitialize();
        return status;
    }
    std::vector<Item> items;
    EnumChildWindows(top, Collect, reinterpret_cast<LPARAM>(&items));
    std::sort(items.begin(), items.end(), Above);

    std::vector<const Item*> answers; // check boxes and combo boxes, top to bottom
    for (const Item& item : items) {
        if (item.kind != Kind::CheckBox && item.kind != Kind::ComboBox && item.kind != Kind::Field)
            continue;
        const Read read = Accessible(item.h);
        std::printf("%s\tname \"%s\"\tvalue \"%s\"\tdescription \"%s\"\trole %ld\tstate 0x%lx\n", KindName(item.kind),
                    Shown(read.name).c_str(), Shown(read.value).c_str(), Shown(read.description).c_str(), read.role,
                    read.state);
        if (item.kind == Kind::ComboBox && read.value != item.text)
            Fail("combo box \"" + Shown(read.name) + "\" shows \"" + Shown(item.text) + "\" but its value is \"" +
                 Shown(read.value) + "\"");
        const Item* label = LabelBeside(item, items);
        if (!read.found)
            Fail(std::string(KindName(item.kind)) + " without an accessible object");
        else if (!label)
            Fail(std::string(KindName(item.kind)) + " \"" + Shown(read.name) + "\" has no label beside it");
        else if (label->text.empty() || read.name != label->text)
            Fail(std::string(KindName(item.kind)) + " named \"" + Shown(read.name) + "\" beside the label \"" +
                 Shown(label->text) + "\"");
        if (item.kind != Kind::Field)
            answers.push_back(&item);
    }

    if (mode == L"--question") {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info);
        if (answers.empty()) {
            Fail("no answer control on the screen");
        } else {
            const Item& first = *answers.front();
            if (info.hwndFocus != first.h)
                Fail("the focus is not on the first answer control");
            // The question and the comment: the labels of the panel above the answers, top to bottom.
            std::vector<const Item*> above;
            for (const Item& item : items)
                if (item.kind == Kind::Label && item.parent != first.parent && item.r.bottom <= first.r.top)
                    above.push_back(&item);
            if (above.empty())
                Fail("no question above the answers");
            else {
                std::wstring expected = above.front()->text;
                if (above.size() > 1 && !above[1]->text.empty())
                    expected += L"\r\n" + above[1]->text;
                const Read read = Accessible(first.h);
                std::printf("question\t\"%s\"\n", Shown(expected).c_str());
                if (read.description != expected)
                    Fail("the first answer control is described as \"" + Shown(read.description) + "\"");
            }
            for (std::size_t i = 1; i < answers.size(); ++i)
                if (!Accessible(answers[i]->h).description.empty())
                    Fail("an answer control other than the first has a description");
        }
    } else if (mode == L"--introduction") {
        const Item* memo = nullptr;
        for (const Item& item : items)
            if (item.kind == Kind::Memo)
                memo = &item;
        const Read read = Accessible(top);
        std::printf("form\tname \"%s\"\tdescription \"%s\"\n", Shown(read.name).c_str(),
                    Shown(read.description).c_str());
        if (!memo || memo->text.empty())
            Fail("the form shows no text");
        else if (read.description != memo->text)
            Fail("the form is not described by the text it shows");
    }
    CoUninitialize();
    return failures == 0 ? 0 : 1;
}
