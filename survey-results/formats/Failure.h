// A failure that ends a command: its Russian message is shown and the program exits with status 2.
#pragma once

#include "files/Errors.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace survey {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The refusal to replace an output that exists.
std::string AlreadyExists(const std::string& shownPath);

// The reason for an errno value, in Russian for the reasons a user can act on.
std::string ErrnoText(int error);
// The same for the error of a system call, in the system's own words for the other reasons.
std::string ErrorText(files::Error error);

} // namespace survey
