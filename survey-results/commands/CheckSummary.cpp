/*
 * Turns checked files into message lines and the closing summary. Add and AddRepeat count files
 * and pass their messages to Print, which collects them in pending_ and writes them out whenever
 * the buffer grows large. Finish adds the messages about equal content and returns the unwritten
 * rest with the totals, so the caller must output its result after everything else and call it
 * last.
 */
#include "survey-results/commands/CheckSummary.h"

#include "survey-results/commands/Console.h"
#include "survey-results/formats/Text.h"

#include "catalogue/Catalogue.h"

namespace survey {

const char PartialSaveMessage[] =
    "незавершённое сохранение: программа была прервана, не успев дать файлу его имя; в таблицы и отчёт он "
    "не входит";

namespace {

std::string Line(const char* label, std::size_t n) { return std::string(label) + std::to_string(n) + "\n"; }

} // namespace

void CheckSummary::Print(const std::string& name, int line, results::Severity severity, const std::string& message)
{
    pending_ += name;
    if (line > 0)
        pending_ += ":" + std::to_string(line);
    pending_ += severity == results::Severity::Error ? ": ошибка: " : ": предупреждение: ";
    pending_ += message;
    pending_ += "\n";
    // Writing in large pieces avoids a console call per message and keeps memory bounded when
    // there are very many problems.
    if (pending_.size() > 65536) {
        console::Out(pending_);
        pending_.clear();
    }
}

void CheckSummary::Add(const InputFile& file, const results::CheckedFile& checked)
{
    if (file.Partial) {
        Print(file.Shown(), 0, results::Severity::Warning, PartialSaveMessage);
        ++partial_;
    }
    if (!checked.problems.empty()) {
        const std::string shown = file.Shown();
        for (const results::Problem& p : checked.problems)
            Print(shown, p.line, p.severity, p.message);
    }
    // An unfinished save has its problems shown but enters neither the totals nor the counts by
    // questionnaire.
    if (file.Partial)
        return;
    // The first file with a given code creates its entry here; code 0 collects files whose code
    // was not read.
    Counts& n = byCode_[checked.respondent.code];
    // Each file lands in exactly one of three groups, errors taking precedence: one with both an
    // error and a warning counts only as Invalid.
    for (Counts* c : {&all_, &n}) {
        ++c->Files;
        if (checked.HasErrors())
            ++c->Invalid;
        else if (checked.HasWarnings())
            ++c->Warned;
        else
            ++c->Clean;
    }
}

// The totals stay untouched, because the earlier copy has already been counted.
void CheckSummary::AddRepeat(const InputFile& file, const std::string& earlier)
{
    Print(file.Shown(), 0, results::Severity::Warning,
          "тот же файл, что " + earlier + " (то же имя и то же содержимое): учтён один раз");
    ++repeats_;
}

std::string CheckSummary::Finish(const FileIdentities& identities)
{
    const std::vector<SameBytesGroup> same = identities.SameContentGroups();
    for (const SameBytesGroup& group : same)
        for (const std::string& file : group.Files) {
            // A few of the others by name: a group can hold hundreds of empty files.
            std::string others;
            std::size_t named = 0;
            // The file is told from the others by its address, so both loops must go by reference.
            // The counter runs on past the three names shown: in a group of six it ends at 5, and
            // "и ещё 2" follows.
            for (const std::string& other : group.Files)
                if (&other != &file && named++ < 3)
                    others += (others.empty() ? "" : ", ") + other;
            if (named > 3)
                others += " и ещё " + std::to_string(named - 3);
            Print(file, 0, results::Severity::Warning,
                  "содержимое совпадает байт в байт с " + others +
                      " под другим именем: это могут быть разные респонденты с одинаковыми ответами или копия "
                      "файла; учтены все");
        }
    // A moved-from string has no guaranteed content, hence the explicit clear.
    std::string out = std::move(pending_);
    pending_.clear();
    if (!out.empty())
        out += "\n";
    out += Line("Прочитано файлов: ", all_.Files);
    // Files with warnings are valid too: 7 clean and 2 warned give 9 valid, 2 of them with
    // warnings.
    out += Line("  годных: ", all_.Clean + all_.Warned);
    out += Line("    из них с предупреждениями: ", all_.Warned);
    out += Line("  с ошибками: ", all_.Invalid);
    if (const std::size_t n = identities.SameContentFiles())
        out += Line("  с одинаковым содержимым под разными именами: ", n);
    if (repeats_)
        out += Line("Повторы (тот же файл указан дважды, учтён один раз): ", repeats_);
    if (partial_)
        out += Line("Незавершённые сохранения (в счёт не входят): ", partial_);
    out += "По анкетам:\n";
    for (const auto& [code, n] : byCode_) {
        // A code that was read may still match no questionnaire; q is then null and a fixed note
        // replaces the title.
        const Questionnaire* q = FindQuestionnaire(code);
        if (code == 0)
            out += "  код анкеты не прочитан";
        else
            out += "  " + std::to_string(code) + " " + (q ? "«" + Utf8(q->Title) + "»" : "(нет такой анкеты)");
        out += ": файлов " + std::to_string(n.Files) + ", годных " + std::to_string(n.Clean + n.Warned) +
               ", с предупреждениями " + std::to_string(n.Warned) + ", с ошибками " + std::to_string(n.Invalid) + "\n";
    }
    return out;
}

} // namespace survey
