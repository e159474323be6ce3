// The result-file validator as the tests use it: every problem it finds with a saved file, in readable form.
//
//     QString report;
//     QVERIFY2(testing::PassesValidator(folder.Path() / "14305512.dat", &report), qPrintable(report));
//     QVERIFY_SAVED_FILES_VALID(folder.Path()); // every *.dat file of a folder
#pragma once

#include "results/ResultFile.h"

#include <QString>
#include <QStringList>

#include <filesystem>

namespace testing {

// "12: ошибка: message"; line 0 stands for the file as a whole.
QString Describe(const results::Problem& problem);
// Every problem of a checked file, one per line, or "no problems".
QString Describe(const results::CheckedFile& checked);

// The validator's problems with a file, warnings included.
QStringList ValidatorProblems(const std::filesystem::path& file);
// Whether the validator finds no error in the file; the report gets every problem it finds, warnings included.
bool PassesValidator(const std::filesystem::path& file, QString* report = nullptr);
// The same for every result file (*.dat) of a folder; a folder without one passes.
bool SavedFilesPassValidator(const std::filesystem::path& folder, QString* report = nullptr);

} // namespace testing

// Fails the test with the validator's report unless every result file of the folder passes it.
#define QVERIFY_SAVED_FILES_VALID(folder)                                                                              \
    do {                                                                                                               \
        QString validatorReport_;                                                                                      \
        QVERIFY2(testing::SavedFilesPassValidator((folder), &validatorReport_), qPrintable(validatorReport_));         \
    } while (false)
