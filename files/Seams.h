// Where a test puts a fault the system gives only by chance.
#pragma once

#include "files/Errors.h"

namespace files::seams {

// Every sync of a file's data fails with this error until it is set back to 0.
void FailSyncsWith(Error error);

} // namespace files::seams
