#include "survey-results/formats/AtomicFile.h"

#include "survey-results/formats/Failure.h"
#include "survey-results/formats/Text.h"

namespace survey {

namespace fs = std::filesystem;

AtomicFile::AtomicFile(fs::path target) : target_(std::move(target))
{
    if (const files::Error error = file_.Create(target_, files::AtomicFile::Temporary::Hidden))
        Fail(error);
}

void AtomicFile::Fail(files::Error error) const
{
    throw Failure("Не удалось записать файл " + ShownPath(target_) + ": " + ErrorText(error));
}

void AtomicFile::Write(std::string_view bytes)
{
    if (const files::Error error = file_.Write(bytes))
        Fail(error);
}

void AtomicFile::Patch(std::uint64_t offset, std::string_view bytes)
{
    if (const files::Error error = file_.Patch(offset, bytes))
        Fail(error);
}

bool AtomicFile::Commit(bool replace) { return CommitAs(target_, replace); }

void AtomicFile::CommitOrRefuse(bool replace)
{
    if (!Commit(replace))
        throw Failure(AlreadyExists(ShownPath(target_)));
}

bool AtomicFile::CommitAs(const fs::path& target, bool replace)
{
    target_ = target;
    const files::Error error = file_.Commit(target_, replace);
    if (error == files::NameTaken && !replace)
        return false;
    if (error)
        Fail(error);
    return true;
}

void WriteFileReplacing(const fs::path& target, std::string_view bytes)
{
    AtomicFile file(target);
    file.Write(bytes);
    file.Commit(true);
}

} // namespace survey
