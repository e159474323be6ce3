#include "survey-results/commands/Progress.h"

#include "survey-results/commands/Console.h"

namespace survey {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Moment = std::chrono::milliseconds(400);
constexpr auto Interval = std::chrono::milliseconds(100);

} // namespace

Progress::Progress(std::string what, std::size_t total)
    : what_(std::move(what)), total_(total), enabled_(total > 0 && console::ErrIsTerminal()), start_(Clock::now()),
      lastDrawn_(start_)
{
}

Progress::~Progress()
{
    if (shown_)
        console::ClearStatus();
}

void Progress::Advance(std::size_t steps)
{
    done_ += steps;
    // The clock is read once in a while only: a step may be a file of a few hundred bytes.
    if (!enabled_ || (done_ % 64 != 0 && done_ != total_))
        return;
    const auto now = Clock::now();
    if (now - start_ < Moment || now - lastDrawn_ < Interval)
        return;
    lastDrawn_ = now;
    Draw();
}

void Progress::Draw()
{
    const std::string counts = " " + std::to_string(done_) + " из " + std::to_string(total_);
    // The bar keeps its length while the count grows: room is left for the total's digits twice.
    const std::size_t room = what_.size() + 2 * std::to_string(total_).size() + 8;
    int width = console::ErrWidth() - static_cast<int>(room) - 12;
    if (width > 50)
        width = 50;
    if (width < 10)
        width = 10;
    const std::size_t filled = total_ ? done_ * static_cast<std::size_t>(width) / total_ : 0;
    std::string bar = what_ + " [";
    for (int i = 0; i < width; ++i)
        bar += static_cast<std::size_t>(i) < filled ? "#" : ".";
    bar += "]" + counts;
    console::Status(bar);
    shown_ = true;
}

} // namespace survey
