// Starts a program and its floor alternately as whole processes and times each from the moment it is started:
// until the first paint of its window, until the window is fully painted (its last drawing before it stays
// quiet), and, in a run of its own, until it answers a click sent as soon as the window is first painted (the
// drop-down list of the box clicked appears); then, once the process has gone idle, takes its peak resident
// memory and ends it. Prints each figure as a ratio to the floor's of the same pair: median, least and greatest
// over the pairs.
//
// Usage: startup-bench WATCH PAIRS CAPTION NAME FLOOR_NAME [--click X,Y,WIDTH,HEIGHT] -- PROGRAM [ARGS] -- FLOOR [ARGS]
//        startup-bench screens CHANGES CAPTION NAME NEXT_X,NEXT_Y,BACK_X,BACK_Y,WIDTH,HEIGHT -- PROGRAM [ARGS]
//   WATCH   x11: a paint is a drawing into the program's top-level window called CAPTION on the X display of
//                $DISPLAY, as the X server's damage extension reports it; the answer to the click is the first
//                drawing into a window that comes up after it;
//           pipe: the process says itself when it has first painted and when it has answered the click, with a
//                line on its standard output (the probe builds, for the offscreen platform, which has no display
//                to watch; there the first paint draws the whole window at once).
//   PAIRS   measured pairs; two more are run first and not counted (caches, the Wine server).
//   --click the point clicked, in the window's client area of WIDTH x HEIGHT (the X window may have a frame
//           around it, which is taken to be as wide on the left, right and bottom); without it, no click runs.
// screens: the program shows a form called CAPTION; each click at the NEXT point of its client area changes to the
// screen timed, from the click to the window's last drawing before it stays quiet for a while, and one at the
// BACK point changes back. Prints the median and the 95th percentile of CHANGES changes, and how many took longer
// than a frame at 60 Hz.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double Milliseconds = 0;         // to the first paint
    double PaintedMilliseconds = 0;  // to the last paint before the window stays quiet
    double ResponseMilliseconds = 0; // to the answer to the click (in the click run)
    double CpuMilliseconds = 0;
    double PeakMegabytes = 0;
};

struct Click {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

// How long a window stays without drawing for it to count as fully painted.
constexpr double QuietMs = 300;

[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "startup-bench: %s\n", message.c_str());
    std::exit(2);
}

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// User and system CPU time of a process in clock ticks; -1 once it is gone.
long CpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::atol(field.c_str());
        if (i == 15)
            stime = std::atol(field.c_str());
    }
    return utime + stime;
}

// Waits until the process has used no CPU time for a while, so that whatever it does right after its
// first paint counts towards its memory.
void WaitIdle(pid_t pid)
{
    const auto start = Clock::now();
    long last = CpuTicks(pid);
    int quiet = 0;
    while (quiet < 8 && Since(start) < 5000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        const long now = CpuTicks(pid);
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
}

// The CPU time of all the process's threads so far, from the scheduler's own account (nanoseconds).
double CpuMilliseconds(pid_t pid)
{
    double total = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        double ns = 0;
        if (in >> ns)
            total += ns / 1e6;
    }
    return total;
}

double PeakMegabytes(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

pid_t Start(const std::vector<char*>& command, int stdoutFd)
{
    const pid_t pid = fork();
    if (pid < 0)
        Fail(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        if (stdoutFd >= 0)
            dup2(stdoutFd, STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        if (stdoutFd < 0)
            dup2(null, STDOUT_FILENO);
        execvp(command[0], command.data());
        _exit(127);
    }
    return pid;
}

void End(pid_t pid)
{
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Watches the X display for the first drawing into a new top-level window with the given caption.
class X11Watch {
public:
    explicit X11Watch(std::string caption) : caption_(std::move(caption))
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            Fail("cannot open the X display $DISPLAY");
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            Fail("the X server has no damage extension");
        damageEvent_ = damage->first_event;
        free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        netWmName_ = Atom("_NET_WM_NAME");
        xcb_flush(connection_);
    }
    ~X11Watch() { xcb_disconnect(connection_); }

    // Forgets the windows of earlier runs.
    void Reset()
    {
        Sync();
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection_))
            free(e);
        for (const auto& [window, damage] : damages_)
            xcb_damage_destroy(connection_, damage);
        damages_.clear();
        mapped_.clear();
        mappedAfterClick_.clear();
        main_ = 0;
        clicked_ = false;
        answered_ = false;
        xcb_flush(connection_);
    }

    // Waits for the first paint of the window; false after the time limit.
    bool WaitPaint(double limitMs, Clock::time_point start)
    {
        return Wait(limitMs, start, [&] { return main_ != 0; });
    }

    // Waits until the window has not been drawn into for QuietMs; the time of its last paint, from start.
    double WaitQuiet(double limitMs, Clock::time_point start)
    {
        Wait(limitMs, start, [&] { return Since(lastPaint_) >= QuietMs; });
        return std::chrono::duration<double, std::milli>(lastPaint_ - start).count();
    }

    // Clicks at the point of the window's client area and waits for the first drawing into a window that comes
    // up after the click; false after the time limit.
    bool ClickAndWaitAnswer(const Click& click, double limitMs, Clock::time_point start)
    {
        ClickAt(click);
        clicked_ = true;
        return Wait(limitMs, start, [&] { return answered_; });
    }

    // Clicks at the point of the window's client area and waits until the window has not been drawn into for
    // quietMs; the time from the click to its last paint, or a negative time when nothing was drawn.
    double ClickAndWaitQuiet(const Click& click, double quietMs, double limitMs)
    {
        const auto before = lastPaint_;
        const auto clicked = ClickAt(click);
        Wait(limitMs, clicked, [&] { return lastPaint_ != before && Since(lastPaint_) >= quietMs; });
        return lastPaint_ == before ? -1 : std::chrono::duration<double, std::milli>(lastPaint_ - clicked).count();
    }

private:
    // The click, sent as the mouse would; the moment it went to the X server.
    Clock::time_point ClickAt(const Click& click)
    {
        auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, main_), nullptr);
        auto* origin = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, main_, root_, 0, 0), nullptr);
        if (!geometry || !origin)
            Fail("the window went away before the click");
        const int frame = std::max(0, (geometry->width - click.Width) / 2);
        const int x = origin->dst_x + frame + click.X;
        const int y = origin->dst_y + std::max(0, geometry->height - click.Height - frame) + click.Y;
        free(geometry);
        free(origin);
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, static_cast<int16_t>(x),
                            static_cast<int16_t>(y), 0);
        xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection_);
        return Clock::now();
    }

    template <class Done> bool Wait(double limitMs, Clock::time_point start, Done done)
    {
        const int fd = xcb_get_file_descriptor(connection_);
        while (Since(start) < limitMs) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
                Handle(e);
                free(e);
            }
            if (done())
                return true;
            if (xcb_connection_has_error(connection_))
                Fail("lost the X display");
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 5);
        }
        return false;
    }

    void Sync() { free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_atom_t Atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(reply);
        return atom;
    }

    std::string Caption(xcb_window_t window)
    {
        for (xcb_atom_t property : {netWmName_, static_cast<xcb_atom_t>(XCB_ATOM_WM_NAME)}) {
            auto* reply = xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                nullptr);
            std::string text;
            if (reply)
                text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                            static_cast<std::size_t>(xcb_get_property_value_length(reply)));
            free(reply);
            if (!text.empty())
                return text;
        }
        return {};
    }

    void Handle(xcb_generic_event_t* e)
    {
        const uint8_t type = e->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            // The damage is taken as the window is created, long before the program can draw into it.
            auto* created = reinterpret_cast<xcb_create_notify_event_t*>(e);
            const xcb_damage_damage_t damage = xcb_generate_id(connection_);
            xcb_damage_create(connection_, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            damages_[created->window] = damage;
            xcb_flush(connection_);
        } else if (type == XCB_MAP_NOTIFY) {
            const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
            mapped_.insert(window);
            if (clicked_)
                mappedAfterClick_.insert(window);
        } else if (type == XCB_DESTROY_NOTIFY) {
            const xcb_window_t window = reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window;
            damages_.erase(window);
            mapped_.erase(window);
        } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            const xcb_window_t window = notify->drawable;
            // Reported once the damage is no longer empty: emptied, the next drawing is reported again.
            xcb_damage_subtract(connection_, notify->damage, XCB_NONE, XCB_NONE);
            xcb_flush(connection_);
            if (window == main_) {
                lastPaint_ = Clock::now();
            } else if (!main_ && mapped_.count(window) && Caption(window) == caption_) {
                main_ = window;
                lastPaint_ = Clock::now();
            } else if (clicked_ && mappedAfterClick_.count(window)) {
                answered_ = true;
            }
        }
    }

    std::string caption_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t netWmName_ = XCB_ATOM_NONE;
    uint8_t damageEvent_ = 0;
    std::map<xcb_window_t, xcb_damage_damage_t> damages_;
    std::set<xcb_window_t> mapped_;
    std::set<xcb_window_t> mappedAfterClick_;
    xcb_window_t main_ = 0; // the program's window, once first painted
    Clock::time_point lastPaint_;
    bool clicked_ = false;
    bool answered_ = false;
};

constexpr double PaintLimitMs = 60000;

void Finish(pid_t pid, Sample& s)
{
    WaitIdle(pid);
    s.CpuMilliseconds = CpuMilliseconds(pid);
    s.PeakMegabytes = PeakMegabytes(pid);
    End(pid);
}

// Starts the program, noting the moment in start, and waits for the first paint of its window.
pid_t StartUntilPainted(X11Watch& watch, const std::vector<char*>& command, Clock::time_point& start)
{
    watch.Reset();
    start = Clock::now();
    const pid_t pid = Start(command, -1);
    if (!watch.WaitPaint(PaintLimitMs, start)) {
        End(pid);
        Fail(std::string("no paint of ") + command[0]);
    }
    return pid;
}

// With a click: only the answer to it is timed, in a run of its own, so that the drawing it causes is not taken
// for the window's own.
Sample RunX11(X11Watch& watch, const std::vector<char*>& command, const Click* click)
{
    Clock::time_point start;
    const pid_t pid = StartUntilPainted(watch, command, start);
    Sample s{Since(start)};
    if (click) {
        if (!watch.ClickAndWaitAnswer(*click, PaintLimitMs, start)) {
            End(pid);
            Fail(std::string("no answer to the click from ") + command[0]);
        }
        s.ResponseMilliseconds = Since(start);
    } else {
        s.PaintedMilliseconds = watch.WaitQuiet(PaintLimitMs, start);
    }
    Finish(pid, s);
    return s;
}

// The probe's lines: "painted" once the window is drawn, then "answered" once the click it sent itself has
// brought up a window (asked for with the environment's ANKETA_BENCH_CLICK).
Sample RunPipe(const std::vector<char*>& command, const Click* click)
{
    if (click)
        setenv("ANKETA_BENCH_CLICK", (std::to_string(click->X) + "," + std::to_string(click->Y)).c_str(), 1);
    else
        unsetenv("ANKETA_BENCH_CLICK");
    int fds[2];
    if (pipe(fds) != 0)
        Fail("pipe");
    const auto start = Clock::now();
    const pid_t pid = Start(command, fds[1]);
    close(fds[1]);
    auto readLine = [&] {
        std::string line;
        char c = 0;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, static_cast<int>(PaintLimitMs)) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    };
    const bool painted = readLine() == "painted";
    Sample s{Since(start)};
    s.PaintedMilliseconds = s.Milliseconds;
    if (!painted) {
        End(pid);
        Fail(std::string("no paint reported by ") + command[0]);
    }
    if (click) {
        if (readLine() != "answered") {
            End(pid);
            Fail(std::string("no answer to the click reported by ") + command[0]);
        }
        s.ResponseMilliseconds = Since(start);
    }
    Finish(pid, s);
    close(fds[0]);
    return s;
}

struct Spread {
    double Median, Min, Max;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

void PrintFigure(const char* what, const char* unit, const std::vector<Sample>& a, const std::vector<Sample>& b,
                 double Sample::*field, const std::string& nameA, const std::string& nameB)
{
    std::vector<double> ratios, va, vb;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ratios.push_back(a[i].*field / b[i].*field);
        va.push_back(a[i].*field);
        vb.push_back(b[i].*field);
    }
    const Spread r = SpreadOf(ratios), sa = SpreadOf(va), sb = SpreadOf(vb);
    std::printf("  %-22s ratio %.2f (min %.2f, max %.2f)   %s %.1f %s, %s %.1f %s (medians)\n", what, r.Median, r.Min,
                r.Max, nameA.c_str(), sa.Median, unit, nameB.c_str(), sb.Median, unit);
}

// How long the window stays without drawing after a screen change for the change to count as fully painted.
constexpr double ScreenQuietMs = 150;
constexpr double FrameMs = 1000.0 / 60;

// The screens mode: one process shows the questionnaire form; a click on its "next" point changes to the screen
// timed, one on its "back" point changes back, CHANGES times (and twice more first, not counted).
int RunScreens(int argc, char** argv)
{
    const char usage[] = "usage: startup-bench screens CHANGES CAPTION NAME NEXT_X,NEXT_Y,BACK_X,BACK_Y,WIDTH,HEIGHT "
                         "-- PROGRAM [ARGS]";
    if (argc < 8 || std::strcmp(argv[6], "--") != 0)
        Fail(usage);
    const int changes = std::atoi(argv[2]);
    Click next, back;
    if (changes < 1 ||
        std::sscanf(argv[5], "%d,%d,%d,%d,%d,%d", &next.X, &next.Y, &back.X, &back.Y, &next.Width, &next.Height) != 6)
        Fail(usage);
    back.Width = next.Width;
    back.Height = next.Height;
    std::vector<char*> command(argv + 7, argv + argc);
    command.push_back(nullptr);

    X11Watch watch(argv[3]);
    Clock::time_point start;
    const pid_t pid = StartUntilPainted(watch, command, start);
    watch.WaitQuiet(PaintLimitMs, start);
    std::vector<double> times;
    for (int n = 0; n < changes + 2; ++n) {
        const double ms = watch.ClickAndWaitQuiet(next, ScreenQuietMs, PaintLimitMs);
        if (ms < 0 || watch.ClickAndWaitQuiet(back, ScreenQuietMs, PaintLimitMs) < 0) {
            End(pid);
            Fail(std::string("no screen change drawn by ") + command[0]);
        }
        if (n >= 2)
            times.push_back(ms);
    }
    End(pid);
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times[std::min(times.size() - 1, static_cast<std::size_t>(share * static_cast<double>(times.size())))];
    };
    const auto over = std::count_if(times.begin(), times.end(), [](double ms) { return ms > FrameMs; });
    std::printf("  %-22s p50 %.1f ms, p95 %.1f ms (min %.1f, max %.1f); %td of %zu over a frame of %.1f ms\n", argv[4],
                at(0.5), at(0.95), times.front(), times.back(), over, times.size(), FrameMs);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "screens") == 0)
        return RunScreens(argc, argv);
    const char usage[] =
        "usage: startup-bench x11|pipe PAIRS CAPTION NAME FLOOR_NAME [--click X,Y,WIDTH,HEIGHT] -- PROGRAM [ARGS] "
        "-- FLOOR [ARGS]";
    if (argc < 9)
        Fail(usage);
    const std::string watchKind = argv[1];
    const int pairs = std::atoi(argv[2]);
    const std::string caption = argv[3], nameA = argv[4], nameB = argv[5];
    std::optional<Click> click;
    int i = 6;
    if (std::strcmp(argv[i], "--click") == 0 && i + 1 < argc) {
        Click c;
        if (std::sscanf(argv[i + 1], "%d,%d,%d,%d", &c.X, &c.Y, &c.Width, &c.Height) != 4)
            Fail(usage);
        click = c;
        i += 2;
    }
    std::vector<char*> commands[2];
    int which = -1;
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0 && which < 1)
            ++which;
        else if (which >= 0)
            commands[which].push_back(argv[i]);
    }
    if (pairs < 1 || commands[0].empty() || commands[1].empty() || (watchKind != "x11" && watchKind != "pipe"))
        Fail(usage);
    for (auto& command : commands)
        command.push_back(nullptr);

    std::optional<X11Watch> watch;
    if (watchKind == "x11")
        watch.emplace(caption);
    auto run = [&](const std::vector<char*>& command, const Click* withClick) {
        return watch ? RunX11(*watch, command, withClick) : RunPipe(command, withClick);
    };

    std::vector<Sample> a, b, ca, cb;
    for (int n = 0; n < pairs + 2; ++n) {
        // Alternate which of the two goes first, so that neither always follows the other.
        const bool programFirst = n % 2 == 0;
        auto runPair = [&](Sample& sa, Sample& sb, const Click* withClick) {
            if (programFirst) {
                sa = run(commands[0], withClick);
                sb = run(commands[1], withClick);
            } else {
                sb = run(commands[1], withClick);
                sa = run(commands[0], withClick);
            }
        };
        Sample sa, sb, csa, csb;
        runPair(sa, sb, nullptr);
        if (click)
            runPair(csa, csb, &*click);
        if (n >= 2) {
            a.push_back(sa);
            b.push_back(sb);
            ca.push_back(csa);
            cb.push_back(csb);
        }
    }
    PrintFigure("start to first paint", "ms", a, b, &Sample::Milliseconds, nameA, nameB);
    if (watch)
        PrintFigure("start to fully painted", "ms", a, b, &Sample::PaintedMilliseconds, nameA, nameB);
    if (click)
        PrintFigure("start to click answered", "ms", ca, cb, &Sample::ResponseMilliseconds, nameA, nameB);
    PrintFigure("CPU time until idle", "ms", a, b, &Sample::CpuMilliseconds, nameA, nameB);
    PrintFigure("peak resident memory", "MB", a, b, &Sample::PeakMegabytes, nameA, nameB);
    return 0;
}
