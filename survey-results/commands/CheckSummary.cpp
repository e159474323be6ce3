#include "survey-results/commands/CheckSummary.h"

#include "survey-results/commands/Console.h"
#include "survey-results/formats/Text.h"

#include "catalogue/Catalogue.h"

namespace survey {

namespace {

std::string Line(const char* label, std::size_t n) { return std::string(label) + std::to_string(n) + "\n"; }

} // namespace

void CheckSummary::Add(const InputFile& file, const results::CheckedFile& checked)
{
    for (const results::Problem& p : checked.problems) {
        pending_ += file.Shown;
        if (p.line > 0)
            pending_ += ":" + std::to_string(p.line);
        pending_ += p.severity == results::Severity::Error ? ": ошибка: " : ": предупреждение: ";
        pending_ += p.message;
        pending_ += "\n";
    }
    if (pending_.size() > 65536) {
        console::Out(pending_);
        pending_.clear();
    }
    Counts& n = byCode_[checked.respondent.code];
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

std::string CheckSummary::Finish()
{
    std::string out = std::move(pending_);
    pending_.clear();
    if (!out.empty())
        out += "\n";
    out += Line("Прочитано файлов: ", all_.Files);
    out += Line("  годных: ", all_.Clean + all_.Warned);
    out += Line("    из них с предупреждениями: ", all_.Warned);
    out += Line("  с ошибками: ", all_.Invalid);
    out += "По анкетам:\n";
    for (const auto& [code, n] : byCode_) {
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
