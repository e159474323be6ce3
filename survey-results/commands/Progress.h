// A progress bar on standard error: only when that is a terminal, and only once the work has taken more than a
// moment, so that quick runs and redirected output stay clean.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace survey {

class Progress {
public:
    Progress(std::string what, std::size_t total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Advance(std::size_t steps = 1);

private:
    void Draw();

    std::string what_;
    std::size_t total_;
    std::size_t done_ = 0;
    bool enabled_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDrawn_;
};

} // namespace survey
