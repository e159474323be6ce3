#include "survey-results/formats/Failure.h"

#include <cerrno>
#include <cstring>

namespace survey {

std::string AlreadyExists(const std::string& shownPath)
{
    return "Файл " + shownPath + " уже существует. Чтобы заменить его, добавьте --force";
}

std::string ErrnoText(int error)
{
    switch (error) {
    case ENOSPC:
        return "на диске нет места";
#ifdef EDQUOT
    case EDQUOT:
        return "превышена дисковая квота";
#endif
    case EACCES:
    case EPERM:
        return "нет доступа";
    case ENOENT:
        return "нет такого файла или папки";
    case ENOTDIR:
        return "часть пути не является папкой";
    case EISDIR:
        return "это папка, а не файл";
    case EROFS:
        return "носитель доступен только для чтения";
    case EEXIST:
        return "файл уже существует";
    case EFBIG:
        return "файл слишком велик";
    case EIO:
        return "ошибка ввода-вывода";
    case ENAMETOOLONG:
        return "слишком длинное имя";
    default:
        return std::strerror(error);
    }
}

} // namespace survey
