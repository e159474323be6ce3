/*
 * Sorts errno values into the causes a program words its own messages for, and readies a reason to
 * stand inside a longer message.
 */
#include "files/Errors.h"

#include <cerrno>

namespace files {

// An empty reason stays empty, and one with a closing mark, the one-character ellipsis included,
// comes back unchanged; "Disk full" becomes "Disk full.".
std::u16string AsSentence(std::u16string reason)
{
    if (!reason.empty() && reason.back() != u'.' && reason.back() != u'!' && reason.back() != u'?' &&
        reason.back() != u'\u2026')
        reason += u'.';
    return reason;
}

Cause CauseOfErrno(int error)
{
    switch (error) {
    case ENOSPC:
        return Cause::NoSpace;
#ifdef EDQUOT
    case EDQUOT:
        return Cause::OverQuota;
#endif
    case EACCES:
    case EPERM:
        return Cause::Denied;
    case ENOENT:
        return Cause::NotFound;
    case ENOTDIR:
        return Cause::NotAFolder;
    case EISDIR:
        return Cause::IsAFolder;
    case EROFS:
        return Cause::ReadOnly;
    case EEXIST:
        return Cause::Exists;
    case EFBIG:
        return Cause::TooLarge;
    case EIO:
        return Cause::InputOutput;
    case ENAMETOOLONG:
        return Cause::NameTooLong;
    default:
        return Cause::Other;
    }
}

} // namespace files
