// The errors of the system's file calls and their words.
#pragma once

#include <string>

namespace files {

// The error of a system call: errno on a POSIX system, GetLastError() on Windows; 0 is none.
#ifdef _WIN32
using Error = unsigned long;
#else
using Error = int;
#endif

// What a program that words its own messages needs to know of an error.
enum class Cause {
    NoSpace,
    OverQuota,
    Denied,
    NotFound,
    NotAFolder,
    IsAFolder,
    ReadOnly,
    Exists,
    TooLarge,
    InputOutput,
    NameTooLong,
    Other
};
Cause CauseOf(Error error);
// The same for an errno value, which the C library sets on every system.
Cause CauseOfErrno(int error);

// The system's own words for an error, in the language of the user where the system has them in it.
std::u16string SystemReason(Error error);
// A reason as a sentence of a longer message: with its final full stop, which the C library's words lack.
std::u16string AsSentence(std::u16string reason);

} // namespace files
