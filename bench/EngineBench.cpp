// Time per call of what a respondent waits for: looking up a questionnaire, loading the questionnaire form,
// changing screens (with and without painting them), capturing answers, saving the result file, and a whole
// respondent from the start button to the saved file. The program's real forms, driven as in the tests.
#include "FullResult.h"
#include "support/Program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Every code's first lookup builds its questionnaire; each can be timed once per process.
void PrintFirstLookups()
{
    std::vector<double> times;
    double student = 0;
    for (int code : QuestionnaireCodes()) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(FindQuestionnaire(code));
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        times.push_back(us);
        if (code == StudentCode)
            student = us;
    }
    std::sort(times.begin(), times.end());
    std::printf("first lookup of a questionnaire: code %d %.1f us; over the %zu codes median %.1f us "
                "(min %.1f, max %.1f)\n",
                StudentCode, student, times.size(), times[times.size() / 2], times.front(), times.back());
}

int LargestCode()
{
    int best = StudentCode;
    std::size_t most = 0;
    for (int code : QuestionnaireCodes()) {
        if (FindQuestionnaire(code)->Records.size() > most) {
            most = FindQuestionnaire(code)->Records.size();
            best = code;
        }
    }
    return best;
}

// With repetitions, the least and the greatest time beside the median.
void Spread(benchmark::internal::Benchmark* b)
{
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    b->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

QWidget* AnswersWindow() { return testing::Widget(*AnswersForm); }

// Loads a questionnaire into the questionnaire form as its show handler does, with a complete result list;
// the form is on screen only when it is to be painted.
void Load(int code, bool shown)
{
    AnketaCode = static_cast<unsigned char>(code);
    ResultLines = FullResult(code);
    if (shown && !AnswersWindow()->isVisible()) {
        AnswersForm->Show();
        if (!QTest::qWaitForWindowExposed(AnswersWindow()))
            std::fprintf(stderr, "engine-bench: the questionnaire form was not exposed\n");
    }
    if (!shown)
        AnswersWindow()->hide();
    AnswersForm->FormShow();
    QCoreApplication::processEvents();
}

void Paint() { QCoreApplication::processEvents(); }

void BM_LaterLookup(benchmark::State& state)
{
    FindQuestionnaire(StudentCode);
    for (auto _ : state)
        benchmark::DoNotOptimize(FindQuestionnaire(StudentCode));
}
BENCHMARK(BM_LaterLookup)->Apply(Spread);

void BM_FormShowLargest(benchmark::State& state)
{
    const int code = LargestCode();
    Load(code, false);
    for (auto _ : state)
        AnswersForm->FormShow();
    state.SetLabel("code " + std::to_string(code));
}
BENCHMARK(BM_FormShowLargest)->Apply(Spread)->Unit(benchmark::kMicrosecond);

// One screen change: from the question before to this one, restoring its answers, optionally painted.
void ScreenChange(benchmark::State& state, int code, int question, bool paint)
{
    Load(code, paint);
    for (auto _ : state) {
        state.PauseTiming();
        CurrentQuestion = question - 1;
        AnswersForm->ShowQuestion();
        Paint();
        state.ResumeTiming();
        CurrentQuestion = question;
        AnswersForm->ShowQuestion();
        if (paint)
            Paint();
    }
}

void BM_ShowStatement(benchmark::State& state)
{
    ScreenChange(state, StudentCode, StatementQuestion, state.range(0) != 0);
}
BENCHMARK(BM_ShowStatement)->Apply(Spread)->ArgName("paint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ShowGrid(benchmark::State& state) { ScreenChange(state, GridCode, GridQuestion, state.range(0) != 0); }
BENCHMARK(BM_ShowGrid)->Apply(Spread)->ArgName("paint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void Capture(benchmark::State& state, int code, int question)
{
    Load(code, false);
    CurrentQuestion = question;
    AnswersForm->ShowQuestion();
    for (auto _ : state)
        AnswersForm->CaptureAnswers();
    state.SetLabel(std::to_string(ResultLines->size()) + " lines");
}

void BM_CaptureGrid(benchmark::State& state) { Capture(state, GridCode, GridQuestion); }
BENCHMARK(BM_CaptureGrid)->Apply(Spread)->Unit(benchmark::kMicrosecond);

void BM_CaptureStatement(benchmark::State& state) { Capture(state, StudentCode, StatementQuestion); }
BENCHMARK(BM_CaptureStatement)->Apply(Spread)->Unit(benchmark::kMicrosecond);

void BM_SaveResultFile(benchmark::State& state)
{
    testing::TempCurrentFolder folder;
    Load(StudentCode, false);
    for (auto _ : state)
        if (!AnswersForm->SaveResultFile())
            state.SkipWithError("the result file was not written");
}
BENCHMARK(BM_SaveResultFile)->Apply(Spread)->Unit(benchmark::kMicrosecond);

// Answers the program's modal windows as they open: the introduction is closed with its button, the
// questionnaire is answered with the first answer of every screen, and the saving question with "ОК".
class Respondent : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
            return false;
        if (watched == testing::Widget(*InfoForm)) {
            QTimer::singleShot(0, [] { testing::ClickButton(InfoForm->CloseButton); });
        } else if (watched == AnswersWindow()) {
            QTimer::singleShot(0, [] {
                for (int q = 0; q <= LastQuestion; ++q) {
                    testing::ClickCheckBox(AnswersForm->AnswerRadio(1));
                    testing::ClickButton(AnswersForm->NextBut);
                    QCoreApplication::processEvents(); // the new screen is painted before the next click
                }
            });
        } else if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            QTimer::singleShot(0, box, [box] {
                for (QAbstractButton* button : box->buttons())
                    if (button->text() == QStringLiteral("ОК"))
                        button->click();
            });
        }
        return false;
    }
};

void BM_WholeRespondent(benchmark::State& state)
{
    testing::TempCurrentFolder folder;
    AnswersWindow()->hide();
    Form1->Show();
    if (!QTest::qWaitForWindowExposed(testing::Widget(*Form1)))
        std::fprintf(stderr, "engine-bench: the start form was not exposed\n");
    testing::PickItem(Form1->TerrBox, 6);
    Respondent respondent;
    qApp->installEventFilter(&respondent);
    std::size_t saved = 0;
    for (auto _ : state) {
        testing::PickItem(Form1->YearsBox, 1);
        testing::ClickButton(Form1->Button1);
        ++saved;
    }
    qApp->removeEventFilter(&respondent);
    if (folder.Files().size() != saved)
        state.SkipWithError("not every respondent's file was saved");
    testing::Widget(*Form1)->hide();
}
BENCHMARK(BM_WholeRespondent)->Apply(Spread)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    PrintFirstLookups();
    benchmark::Initialize(&argc, argv);
    testing::CreateProgram();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    testing::DestroyProgram();
    return 0;
}
