// The report: one self-contained HTML page with, per questionnaire, the respondents by territory and by age and
// for every question its frequencies with bar charts in inline SVG; no script, no network, fit for printing.
#pragma once

#include "survey-results/formats/Survey.h"

#include <filesystem>
#include <string>

namespace survey {

std::string ReportHtml(const Survey& survey);
void WriteReport(const Survey& survey, const std::filesystem::path& output, bool replace);

} // namespace survey
