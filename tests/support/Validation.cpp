/*
 * Runs the result-file validator for the tests and turns its findings into readable text. The
 * single-problem form of Describe supplies the lines for the other reports. The folder check
 * passes each .dat file to the single-file check and keeps only the reports of files that fail.
 */
#include "support/Validation.h"

#include <algorithm>
#include <system_error>

namespace testing {

QString Describe(const results::Problem& problem)
{
    // Both texts go in through one arg call, so a %2 or %3 inside them is not taken for a
    // placeholder.
    return QStringLiteral("%1: %2: %3")
        .arg(problem.line)
        .arg(QString::fromStdString(results::SeverityName(problem.severity)), QString::fromStdString(problem.message));
}

QString Describe(const results::CheckedFile& checked)
{
    if (checked.problems.empty())
        return QStringLiteral("no problems");
    QStringList lines;
    for (const results::Problem& p : checked.problems)
        lines << Describe(p);
    return lines.join(u'\n');
}

QStringList ValidatorProblems(const std::filesystem::path& file)
{
    QStringList problems;
    for (const results::Problem& p : results::CheckResultFile(file).problems)
        problems << Describe(p);
    return problems;
}

bool PassesValidator(const std::filesystem::path& file, QString* report)
{
    const results::CheckedFile checked = results::CheckResultFile(file);
    if (report)
        *report = QString::fromStdString(file.filename().string()) + QStringLiteral(":\n") + Describe(checked);
    return !checked.HasErrors();
}

bool SavedFilesPassValidator(const std::filesystem::path& folder, QString* report)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".dat")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the report stable between runs.
    std::sort(files.begin(), files.end());
    bool passed = true;
    QStringList reports;
    for (const auto& file : files) {
        QString one;
        if (!PassesValidator(file, &one)) {
            passed = false;
            reports << one;
        }
    }
    if (report)
        *report =
            ec ? QStringLiteral("cannot list %1").arg(QString::fromStdString(folder.string())) : reports.join(u'\n');
    // An unreadable folder fails here, though no file did.
    return passed && !ec;
}

} // namespace testing
