// The program's messages, captions and buttons as a person reads them, written out once for every test rather
// than taken from the program's own constants, so that a slip in those is caught too.
#pragma once

#include <QString>

namespace testing::texts {

inline const QString Title = QStringLiteral("Программа электронного анкетирования");
inline const QString Incomplete = QStringLiteral("Не все данные внесены!");

// The checks on leaving a question, all under one caption.
inline const QString Careful = QStringLiteral("Будьте внимательны");
inline const QString ChooseAnswer = QStringLiteral("Выберите ответ!");
inline const QString ChooseEveryList = QStringLiteral("Выберите ответы из каждого списка!");
inline const QString NoRepeats = QStringLiteral("Среди рейтингов не должно быть повторов!");
inline const QString Exclusive = QStringLiteral("Вы ввели взаимоисключающие ответы! Исправьте, пожалуйста.");

// The question before saving, and the thanks shown while it is asked.
inline const QString SaveCaption = QStringLiteral("Информация");
inline const QString SaveQuestion = QStringLiteral("Сохранить ответы и выйти?");
inline const QString Thanks = QStringLiteral("Благодарим за ваши ответы!");
// The warning of the exit button.
inline const QString ExitCaption = QStringLiteral("Внимание!");
inline const QString ExitWarning = QStringLiteral("Ответы на анкету не будут сохранены.");

// Buttons: of the message boxes and the introduction, and of the free-text dialog.
inline const QString Ok = QStringLiteral("ОК");
inline const QString Cancel = QStringLiteral("Отмена");
inline const QString Save = QStringLiteral("Сохранить");
// The Next button's caption on the last question.
inline const QString Finish = QStringLiteral("Закончить");

} // namespace testing::texts
