/*
 * Puts error codes into words for messages to the user. Both public lookups first reduce their
 * code to a files::Cause and ask CauseText for a Russian phrase; where it has none, they fall back
 * on the system's own text.
 */
#include "survey-results/formats/Failure.h"

#include "files/Text.h"

#include <cstring>

namespace survey {

std::string AlreadyExists(const std::string& shownPath)
{
    return "Файл " + shownPath + " уже существует. Чтобы заменить его, добавьте --force";
}

namespace {

// An empty result tells the caller to use the system's wording. The switch has no default, so a
// compiler can warn when a new cause is left out.
std::optional<std::string> CauseText(files::Cause cause)
{
    using files::Cause;
    switch (cause) {
    case Cause::NoSpace:
        return "на диске нет места";
    case Cause::OverQuota:
        return "превышена дисковая квота";
    case Cause::Denied:
        return "нет доступа";
    case Cause::NotFound:
        return "нет такого файла или папки";
    case Cause::NotAFolder:
        return "часть пути не является папкой";
    case Cause::IsAFolder:
        return "это папка, а не файл";
    case Cause::ReadOnly:
        return "носитель доступен только для чтения";
    case Cause::Exists:
        return "файл уже существует";
    case Cause::TooLarge:
        return "файл слишком велик";
    case Cause::InputOutput:
        return "ошибка ввода-вывода";
    case Cause::NameTooLong:
        return "слишком длинное имя";
    case Cause::Other:
        break;
    }
    return std::nullopt;
}

} // namespace

// The text of strerror may sit in a buffer that a later call overwrites, so it is copied into the
// returned string at once.
std::string ErrnoText(int error) { return CauseText(files::CauseOfErrno(error)).value_or(std::strerror(error)); }

std::string ErrorText(files::Error error)
{
    if (const auto text = CauseText(files::CauseOf(error)))
        return *text;
    return files::Utf8(files::SystemReason(error));
}

} // namespace survey
