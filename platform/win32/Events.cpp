// The timer and the watch on a person's input: a thread timer with its own procedure, which every message loop
// of the thread calls (a message box's too), and a hook on the messages the thread takes from its queue.
#include "platform/Events.h"

#include "platform/win32/Window.h"

#include <map>
#include <optional>

namespace ui {

struct Timer::Native {
    UINT_PTR id = 0;
};

namespace {

std::map<UINT_PTR, Timer*>& Timers()
{
    static std::map<UINT_PTR, Timer*> timers;
    return timers;
}

void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD)
{
    const auto it = Timers().find(id);
    if (it == Timers().end() || !it->second->OnTimer)
        return;
    // The handler may show a modal form, inside which this runs again, or stop the timer.
    const std::function<void()> handler = it->second->OnTimer;
    handler();
}

std::function<bool(Input)>& Watch()
{
    static std::function<bool(Input)> watch;
    return watch;
}
HHOOK hook = nullptr;

std::optional<Input> InputOf(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return Input::KeyPress;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        return Input::ButtonPress;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP:
        return Input::ButtonRelease;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        return Input::Wheel;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        return Input::Motion;
    default:
        return std::nullopt;
    }
}

LRESULT CALLBACK MessageHook(int code, WPARAM w, LPARAM l)
{
    if (code == HC_ACTION && w == PM_REMOVE && Watch()) {
        MSG* msg = reinterpret_cast<MSG*>(l);
        if (const std::optional<Input> input = InputOf(msg->message); input && Watch()(*input))
            msg->message = WM_NULL; // the window gets nothing of it
    }
    return CallNextHookEx(hook, code, w, l);
}

} // namespace

Timer::Timer() : native_(std::make_unique<Native>()) {}
Timer::~Timer() { Stop(); }

void Timer::Start(int intervalMilliseconds)
{
    Stop();
    native_->id =
        SetTimer(nullptr, 0, static_cast<UINT>(intervalMilliseconds < 10 ? 10 : intervalMilliseconds), TimerProc);
    if (native_->id)
        Timers()[native_->id] = this;
}

void Timer::Stop()
{
    if (!native_->id)
        return;
    KillTimer(nullptr, native_->id);
    Timers().erase(native_->id);
    native_->id = 0;
}

bool Timer::Active() const { return native_->id != 0; }

void SetInputWatch(std::function<bool(Input)> watch)
{
    Watch() = std::move(watch);
    if (Watch() && !hook)
        hook = SetWindowsHookExW(WH_GETMESSAGE, MessageHook, nullptr, GetCurrentThreadId());
    else if (!Watch() && hook) {
        UnhookWindowsHookEx(hook);
        hook = nullptr;
    }
}

} // namespace ui
