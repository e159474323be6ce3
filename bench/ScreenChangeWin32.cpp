// The questionnaire form of the Windows build at the screen before the one timed, with a complete result list, for
// bench/run.sh to time the change to the next screen ("Следующий") and back ("Предыдущий") under Wine.
// Usage: screen-change-win32.exe statement|grid  (a statement of the student edition's questionnaire, or the 14-row
// rating grid)
#include "FullResult.h"
#include "start/Program.h"
#include "start/TestUnit.h"

#include <cstring>

const int EditionAnketaIndex = 3;
const int EditionCategoryIndex = 2;

int main(int argc, char** argv)
{
    const bool grid = argc > 1 && std::strcmp(argv[1], "grid") == 0;
    const int code = grid ? GridCode : StudentCode;
    const int question = grid ? GridQuestion : StatementQuestion;
    ui::Application application(argc, argv);
    CreateForms(application);
    AnketaCode = static_cast<unsigned char>(code);
    ResultLines = FullResult(code);
    AnswersForm->OnShow = [shown = AnswersForm->OnShow, question] {
        shown();
        CurrentQuestion = question - 1;
        AnswersForm->ShowQuestion();
    };
    AnswersForm->ShowModal();
    return 0;
}
