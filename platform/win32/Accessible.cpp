// What screen readers read of a control: the system's accessible object of its window, with the name and the
// description the program gives the control, and for a masked edit a protected text with no value. A check box without
// text and a combo box beside a label of the layer's own class have no name the system could find.
#include "platform/win32/Text.h"

#include <oleacc.h>

#include <utility>

namespace ui {

namespace {

// Only a screen reader asks for these objects: the accessibility DLLs are loaded from the system's folder when the
// first question comes, not with the program.
struct AccessibilityDlls {
    // Each pointer stays null when its DLL or its export is not found, so callers test a pointer
    // before calling through it.
    decltype(&CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
    decltype(&LresultFromObject) lresultFromObject = nullptr;
    decltype(&SysAllocStringLen) sysAllocStringLen = nullptr;
    decltype(&SysFreeString) sysFreeString = nullptr;
};

// Leaves the function null when the module did not load, and sets it to null when the module lacks
// the export. The step through void (*)() keeps compilers from warning about a cast between
// unrelated function types.
template <class F> void Resolve(HMODULE module, const char* name, F& function)
{
    if (module)
        function = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

const AccessibilityDlls& Dlls()
{
    // The static is filled once, on the first call, even if several threads arrive together. The
    // modules are not freed, since the pointers into them stay in use as long as the program runs.
    static const AccessibilityDlls dlls = [] {
        AccessibilityDlls d;
        HMODULE oleacc = LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        Resolve(oleacc, "CreateStdAccessibleObject", d.createStdAccessibleObject);
        Resolve(oleacc, "LresultFromObject", d.lresultFromObject);
        HMODULE oleaut = LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        Resolve(oleaut, "SysAllocStringLen", d.sysAllocStringLen);
        Resolve(oleaut, "SysFreeString", d.sysFreeString);
        return d;
    }();
    return dlls;
}

// The system's object of the window, answering the name and the description itself; everything else (role,
// state, place, default action) is the system's.
class NamedAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to the system's object without an AddRef; the destructor
    // gives it back. Of the control only the window handle is kept, because a screen reader may
    // hold this object longer than the control lives.
    NamedAccessible(IAccessible* system, std::wstring name, std::wstring description, const Control::Native& n)
        : system_(system), name_(std::move(name)), description_(std::move(description)), hwnd_(n.hwnd)
    {
    }
    NamedAccessible(const NamedAccessible&) = delete;
    NamedAccessible& operator=(const NamedAccessible&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        // These three interfaces lie on one line of inheritance, so one pointer serves them all.
        // Other interfaces are refused, not passed on to the system's object: a pointer from there
        // would lead past the answers given here.
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is copied first because the members are gone after the delete.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        // The program's name belongs to the control as a whole. Its parts, such as a list's items,
        // and a control with no name given keep the system's answer.
        if (!IsSelf(child) || name_.empty())
            return system_->get_accName(child, name);
        return Answer(name_, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        if (!IsSelf(child) || description_.empty())
            return system_->get_accDescription(child, description);
        return Answer(description_, description);
    }

    // The rest is the system's.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return system_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return system_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return system_->GetIDsOfNames(riid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override
    {
        return system_->Invoke(id, riid, locale, flags, parameters, result, exception, argument);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return system_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return system_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return system_->get_accChild(child, object);
    }
    // The system's value (a combo box's item, on Windows), or, where its object gives none (Wine's), the control's
    // own; never an empty one in place of the system's.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        // What the system's object answers for a password edit on Windows, whatever another system's would.
        if (IsSelf(child) && Protected()) {
            // The caller may look at the string even after a failure, so it is cleared before
            // access is denied.
            if (value)
                *value = nullptr;
            return E_ACCESSDENIED;
        }
        const HRESULT r = system_->get_accValue(child, value);
        // A text from the system wins: S_OK with "Red" returns here. S_OK with an empty or null
        // string, or a failure, goes on to the control's own value.
        if (!IsSelf(child) || !value || (r == S_OK && *value && **value))
            return r;
        // The control is looked up by its window at each question, and a null result counts as no
        // value of its own.
        const Control::Native* n = NativeOf(hwnd_);
        const std::wstring own = n ? Wide(n->AccessibleValue()) : std::wstring();
        // With nothing better to offer, the system's result and its string go back to the caller
        // as they are.
        if (own.empty())
            return r;
        // An empty string from the system is still an allocation, and it would leak once Answer
        // overwrites the pointer.
        if (r == S_OK && *value && Dlls().sysFreeString)
            Dlls().sysFreeString(*value);
        return Answer(own, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        return system_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        const HRESULT r = system_->get_accState(child, state);
        // The protected bit is added to the system's state bits, which stay as they were. A state
        // that is not an integer has no bits to add to and passes unchanged.
        if (r == S_OK && state && state->vt == VT_I4 && IsSelf(child) && Protected())
            state->lVal |= STATE_SYSTEM_PROTECTED;
        return r;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return system_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override
    {
        return system_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return system_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return system_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return system_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return system_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return system_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override
    {
        return system_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override
    {
        return system_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override
    {
        return system_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return system_->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return system_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return system_->put_accValue(child, value);
    }

private:
    // Private, so that the object can only end through Release and cannot be put on the stack.
    ~NamedAccessible() { system_->Release(); }

    // Both the type and the number count: a VARIANT of another type may hold zero bits that would
    // pass for CHILDID_SELF, which is 0.
    static bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
    // Asked anew each time, so an object already handed out follows a control whose masking
    // changes.
    bool Protected() const
    {
        const Control::Native* n = NativeOf(hwnd_);
        return n && n->Protected();
    }
    // Makes a new string that the caller must free. The length is passed along, so a null
    // character inside the text does not cut it short.
    static HRESULT Answer(const std::wstring& text, BSTR* out)
    {
        if (!out)
            return E_POINTER;
        if (!Dlls().sysAllocStringLen)
            return E_FAIL;
        *out = Dlls().sysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    IAccessible* system_;
    std::wstring name_;
    std::wstring description_;
    HWND hwnd_;
    // Starts at one, the creator's own reference, which AccessibleObject releases after handing
    // the object over.
    ULONG references_ = 1;
};

// Tells listeners that a property of the window's client object changed. A control without a
// window has nothing they could ask about, so it stays silent.
void Changed(const Control::Native& n, DWORD event)
{
    if (n.hwnd)
        NotifyWinEvent(event, n.hwnd, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace

// Answers WM_GETOBJECT with a wrapped object, or with 0 when the control has nothing to add or a
// step fails, which leaves the question to the system.
LRESULT AccessibleObject(Control::Native& n, WPARAM w, LPARAM l)
{
    // The object's number is 32 bits wide. OBJID_CLIENT is -4, but in a 64-bit program l may
    // arrive as 0xFFFFFFFC without its sign; the cast turns both forms into -4.
    if (static_cast<LONG>(l) != OBJID_CLIENT ||
        (n.accessibleName.empty() && n.accessibleDescription.empty() && !n.Protected()))
        return 0;
    const AccessibilityDlls& dlls = Dlls();
    if (!dlls.createStdAccessibleObject || !dlls.lresultFromObject)
        return 0;
    IAccessible* system = nullptr;
    if (FAILED(dlls.createStdAccessibleObject(n.hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&system))))
        return 0;
    // The texts are copied, so this object keeps the name it was made with, and a later name shows
    // in the next object asked for.
    auto* named = new NamedAccessible(system, WithCrLf(n.accessibleName), WithCrLf(n.accessibleDescription), n);
    // LresultFromObject takes the references it needs, so the creator's is released whether it
    // succeeds or not. After a failure that release destroys the wrapper, and the system's object
    // is released with it.
    const LRESULT r = dlls.lresultFromObject(__uuidof(IAccessible), w, named);
    named->Release();
    // A failure comes back as a negative error code, which must not reach the asker as if it were
    // an object.
    return r > 0 ? r : 0;
}

void Control::SetAccessibleName(const String& name)
{
    // Setting the same name again raises no event, so a screen reader is not made to repeat
    // itself.
    if (native_->accessibleName == name)
        return;
    native_->accessibleName = name;
    // Raised after the new name is stored, since a listener may ask for it at once.
    Changed(*native_, EVENT_OBJECT_NAMECHANGE);
}

void Control::SetAccessibleDescription(const String& description)
{
    // As with the name, only a real change is stored and announced.
    if (native_->accessibleDescription == description)
        return;
    native_->accessibleDescription = description;
    Changed(*native_, EVENT_OBJECT_DESCRIPTIONCHANGE);
}

// MSAA relates no label to a control: the control's own accessible name says what the label says.
void Label::SetFocusControl(Control*) {}

} // namespace ui
