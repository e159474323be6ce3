// What the test programs run under Wine share: each case shows its forms modally while a script (drive_program of
// tests/windows/lib.sh) plays the person's part. For every showing the program writes to its log the form's caption,
// then what the driver is to do there, at screen positions taken from the controls; once the forms are closed the
// case checks what it saw and writes its outcome; the last line counts them.
#pragma once

#include "platform/Controls.h"

#include "files/Text.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace driver {

// The program's log, read by the driver while it is written; main opens it.
inline std::ofstream Log;

inline void Say(const std::string& line) { Log << line << std::endl; }

using files::Utf8;

inline ui::String Text(const std::string& ascii) { return ui::String(ascii.begin(), ascii.end()); }

// What the driver is to do on a form that is on the screen. On the screen a form's bounds are its client area and a
// control's are in its form's client area.
class Plan {
public:
    explicit Plan(const ui::Form& form) : form_(form) {}

    // A click of the mouse button (1 left, 3 right) at a point of a control of this form, by default its centre.
    void Click(const ui::Control& c, int button = 1, int x = -1, int y = -1) { Click(form_, c, button, x, y); }
    // The same on a control of another form.
    void Click(const ui::Form& form, const ui::Control& c, int button = 1, int x = -1, int y = -1)
    {
        const auto [px, py] = At(form, c, x, y);
        Do("click " + std::to_string(button) + " " + std::to_string(px) + " " + std::to_string(py));
    }
    // A click of the left button at the centre of a control that stands on a panel of the form.
    void ClickIn(const ui::Control& panel, const ui::Control& c)
    {
        const ui::Rect f = form_.Bounds(), p = panel.Bounds(), r = c.Bounds();
        Do("click 1 " + std::to_string(f.Left + p.Left + r.Left + r.Width / 2) + " " +
           std::to_string(f.Top + p.Top + r.Top + r.Height / 2));
    }
    // A click of the left button at a point of the form's client area.
    void ClickOnForm(int x, int y)
    {
        const ui::Rect f = form_.Bounds();
        Do("click 1 " + std::to_string(f.Left + x) + " " + std::to_string(f.Top + y));
    }
    // The left button pressed at the control's centre and released to the right of it, outside.
    void PressReleasedOutside(const ui::Control& c)
    {
        const auto [x, y] = At(form_, c);
        Do("down 1 " + std::to_string(x) + " " + std::to_string(y));
        Do("move " + std::to_string(x + c.Bounds().Width + 30) + " " + std::to_string(y));
        Do("up 1");
    }
    // The pointer moved to a point of a control, or to item I of the open list of a combo box whose items are this
    // high.
    void Hover(const ui::Control& c, int x, int y)
    {
        const auto [px, py] = At(form_, c, x, y);
        Do("hover " + std::to_string(px) + " " + std::to_string(py));
    }
    void HoverListItem(int index, int itemHeight)
    {
        Do("listhover " + std::to_string(index) + " " + std::to_string(itemHeight));
    }
    // A click on an item of the open list of a combo box with this many items.
    void ListItem(int index, int count) { Do("listitem " + std::to_string(index) + " " + std::to_string(count)); }
    // Keys by their X names, pressed one after the other.
    void Keys(const std::string& keys)
    {
        std::istringstream words(keys);
        for (std::string key; words >> key;)
            Do("key " + key);
    }
    // Text typed on the keyboard (ASCII).
    void Type(const std::string& text) { Do("type " + text); }
    // A window with this caption comes up (and the next steps are done there).
    void Appears(const ui::String& caption) { Do("wait " + Utf8(caption)); }
    // A box still there after a moment is closed as its close box closes it.
    void Goes(const ui::String& caption) { Do("gone " + Utf8(caption)); }
    // The pointer moved onto the middle of the window with this caption.
    void HoverWindow(const ui::String& caption) { Do("hoverwindow " + Utf8(caption)); }

    // The screen point of a control of this form, by default its centre.
    std::pair<int, int> At(const ui::Control& c, int x = -1, int y = -1) const { return At(form_, c, x, y); }

    std::vector<std::string> steps;

private:
    static std::pair<int, int> At(const ui::Form& form, const ui::Control& c, int x = -1, int y = -1)
    {
        const ui::Rect f = form.Bounds();
        const ui::Rect r = c.Bounds();
        return {f.Left + r.Left + (x < 0 ? r.Width / 2 : x), f.Top + r.Top + (y < 0 ? r.Height / 2 : y)};
    }
    void Do(const std::string& step) { steps.push_back(step); }

    const ui::Form& form_;
};

// Each showing of the form gets a caption of its own for the driver to wait for (the first the caption given, later
// ones numbered), and the plan for it, made once the form has its place on the screen. The form's own show handler
// runs first.
inline void Drive(ui::Form& form, const std::string& caption, std::function<void(Plan&, int showing)> plan)
{
    form.OnShow = [&form, caption, plan, own = form.OnShow, showing = 0]() mutable {
        if (own)
            own();
        ++showing;
        const std::string shown = caption + (showing > 1 ? " " + std::to_string(showing) : "");
        form.SetCaption(Text(shown));
        Plan p(form);
        plan(p, showing);
        Say("shown " + shown);
        for (const std::string& step : p.steps)
            Say("do " + step);
    };
}

// What a case found wrong.
class Faults {
public:
    template <class T> void Expect(const std::string& what, const T& got, const T& want)
    {
        if (!(got == want))
            list_.push_back(what + " is " + Shown(got) + ", not " + Shown(want));
    }
    void Expect(const std::string& what, bool holds)
    {
        if (!holds)
            list_.push_back(what + " does not hold");
    }
    bool Empty() const { return list_.empty(); }
    std::string Joined() const
    {
        std::string out;
        for (const std::string& f : list_)
            out += (out.empty() ? "" : "; ") + f;
        return out;
    }

private:
    static std::string Shown(int v) { return std::to_string(v); }
    static std::string Shown(bool v) { return v ? "true" : "false"; }
    static std::string Shown(const std::string& s) { return s; }
    static std::string Shown(ui::ModalResult r)
    {
        return r == ui::ModalResult::Ok ? "Ok" : r == ui::ModalResult::Cancel ? "Cancel" : "None";
    }
    static std::string Shown(ui::MouseButton b)
    {
        return b == ui::MouseButton::Left ? "left" : b == ui::MouseButton::Right ? "right" : "middle";
    }
    // Quoted, with line breaks as \r and \n; a long text by its length and its start.
    static std::string Shown(const ui::String& s)
    {
        std::string shown = s.size() > 40 ? std::to_string(s.size()) + " characters " : std::string();
        ui::String escaped;
        for (char16_t c : s.size() > 40 ? s.substr(0, 20) + u"..." : s)
            escaped += c == u'\n' ? ui::String(u"\\n") : c == u'\r' ? ui::String(u"\\r") : ui::String(1, c);
        return shown + '"' + Utf8(escaped) + '"';
    }
    static std::string Shown(const ui::StringList& list)
    {
        std::string out = "[";
        for (std::size_t i = 0; i < list.size(); ++i)
            out += (i ? ", " : "") + Shown(list[i]);
        return out + "]";
    }
    static std::string Shown(const std::vector<int>& list)
    {
        std::string out = "[";
        for (std::size_t i = 0; i < list.size(); ++i)
            out += (i ? ", " : "") + std::to_string(list[i]);
        return out + "]";
    }

    std::vector<std::string> list_;
};

// Faults of the Win32 backend that are known and not mended yet, by the name of the case that shows them: their cases
// are expected to fail, and one that passes fails the run, so that its entry goes once the fault is mended.
inline std::map<std::string, std::string> KnownFaults;

inline int Passed = 0, Failed = 0, Known = 0, CaseNumber = 0;
inline std::string Only; // runs only the cases whose name holds this

// Runs one case: `run` shows its forms and fills in what it found wrong.
inline void Case(const std::string& name, const std::function<void(Faults&, const std::string& caption)>& run)
{
    if (name.find(Only) == std::string::npos)
        return;
    const std::string caption = "case " + std::to_string(++CaseNumber);
    Say("case " + std::to_string(CaseNumber) + " " + name);
    Faults faults;
    run(faults, caption);
    const auto known = KnownFaults.find(name);
    if (faults.Empty() && known == KnownFaults.end()) {
        ++Passed;
        Say("pass " + name);
    } else if (faults.Empty()) {
        ++Failed;
        Say("fail " + name + ": passes, but is listed as the known fault \"" + known->second + "\"");
    } else if (known != KnownFaults.end()) {
        ++Known;
        Say("known " + name + ": " + known->second + " (" + faults.Joined() + ")");
    } else {
        ++Failed;
        Say("fail " + name + ": " + faults.Joined());
    }
}

// The last line, and the program's exit status: 1 when a case failed.
inline int Finish()
{
    Say("end " + std::to_string(Passed) + " passed, " + std::to_string(Failed) + " failed, " + std::to_string(Known) +
        " known faults");
    return Failed ? 1 : 0;
}

} // namespace driver
