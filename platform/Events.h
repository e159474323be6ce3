// A timer, and what a person does at the keyboard and the mouse: for a program that watches whether anyone is at
// the computer.
#pragma once

#include <functional>
#include <memory>

namespace ui {

// Runs OnTimer on the user-interface thread every interval while it is started, in whatever message loop runs: the
// main one, a modal form's or a message box's. OnTimer may show a modal form; the timer goes on firing meanwhile,
// so OnTimer may run again before the call that showed the form returns.
class Timer {
public:
    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void Start(int intervalMilliseconds);
    void Stop();
    bool Active() const;

    std::function<void()> OnTimer;

    struct Native; // defined by the backend

private:
    std::unique_ptr<Native> native_;
};

enum class Input { KeyPress, ButtonPress, ButtonRelease, Wheel, Motion };

// Sees each key press, mouse-button press and release, wheel turn and pointer move a person makes in any window of
// the program (message boxes included) before the window gets it; when it returns true the window gets nothing of
// it. One watch at a time; an empty function removes it.
void SetInputWatch(std::function<bool(Input)> watch);

} // namespace ui
