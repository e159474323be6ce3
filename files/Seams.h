// Where a test puts a fault the system gives only by chance.
#pragma once

#include "files/Errors.h"

#include <cerrno>

namespace files::seams {

// Every sync of a file's data fails with this error until it is set back to 0.
void FailSyncsWith(Error error);

// Where a save is cut short, as by a kill or a power cut: halfway through writing the data, after writing it,
// after its sync, or just before the temporary file takes its name (synced and closed).
enum class Cut { None, WhileWriting, AfterWriting, AfterSync, BeforeRename };
// The next commit stops at that step: it returns Stopped, and its temporary file stays as the step left it.
void CutNextCommitAt(Cut step);
#ifdef _WIN32
inline constexpr Error Stopped = 995; // ERROR_OPERATION_ABORTED
#else
inline constexpr Error Stopped = ECANCELED;
#endif

} // namespace files::seams
