// The console: arguments and output in UTF-8 on every platform. On Windows the arguments are read in UTF-16
// and text for a console window is written in UTF-16, so that Cyrillic paths and messages survive any code page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace survey::console {

std::vector<std::string> Arguments(int argc, char** argv);

void Out(std::string_view utf8);
void Err(std::string_view utf8);

// A status line on standard error, replaced by the next one and wiped before any other output.
bool ErrIsTerminal();
int ErrWidth();
void Status(std::string_view utf8);
void ClearStatus();

// Whether the program has a console window of its own (started from Explorer rather than from a prompt),
// so that the window would close with the program before its last words are read.
bool OwnsWindow();
void WaitForKey();

} // namespace survey::console
