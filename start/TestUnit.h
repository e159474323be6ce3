// The start form: the respondent's territory, questionnaire, category and age.
#pragma once

#include "platform/Controls.h"

#include <array>
#include <string_view>

// The edition: the questionnaire item and the category preselected and locked on the start form.
// Each edition's executable defines them.
extern const int EditionAnketaIndex;
extern const int EditionCategoryIndex;

extern unsigned char AgeCode;
extern unsigned char TerritoryIndex;

// Age texts, indexed 1..20; four consecutive entries serve one school year.
extern const std::array<std::u16string_view, 21> AgeItems;
extern const std::array<std::u16string_view, 40> Territories;
extern const std::array<std::u16string_view, 9> AnketaItems;
extern const std::array<std::u16string_view, 3> CategoryItems;

// The questionnaire code of a questionnaire item (0..8) and a category (0..2).
int QuestionnaireCode(int anketaIndex, int categoryIndex);
// The age code of a questionnaire code, the age item and the kindergarten answer (-1 where not chosen).
int AgeCodeFor(int code, int yearsIndex, int kinderGardenIndex);
// The first AgeItems entry of the school year of a code, or 0 where no age is asked.
int FirstAgeItem(int code);
// The date as dd.mm.yyyy.
std::u16string HeaderDate(int year, int month, int day);

class TForm1 : public ui::Form {
public:
    TForm1();

    void FormShow();
    void AnketaBoxChange();
    void FillYears(int first, int last);
    void Button1Click();
    void Button2Click();

    ui::Panel Panel1;
    ui::Label Label1;
    ui::Image Image1;
    ui::Label Label2;
    ui::Edit Edit1;
    ui::Label Label3;
    ui::ComboBox TerrBox;
    ui::Label Label4;
    ui::ComboBox AnketaBox;
    ui::Label Label6;
    ui::ComboBox CategorBox;
    ui::Label Label5;
    ui::ComboBox YearsBox;
    ui::Label KinderGardenLabel;
    ui::ComboBox KinderGardenBox;
    ui::Panel Panel2;
    ui::Button Button1;
    ui::Button Button2;
};

extern TForm1* Form1;
