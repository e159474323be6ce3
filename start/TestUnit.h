// The start form: the respondent's territory, questionnaire, category and age.
#pragma once

#include "catalogue/Profile.h"
#include "platform/Controls.h"

#include <string>

// The edition: the questionnaire item and the category preselected and locked on the start form.
// Each edition's executable defines them.
extern const int EditionAnketaIndex;
extern const int EditionCategoryIndex;

extern unsigned char AgeCode;
extern unsigned char TerritoryIndex;

// The list items (AgeItems, Territories, AnketaItems, CategoryItems) and the derived numbers
// (QuestionnaireCode, AgeCodeFor, FirstAgeItem) come from catalogue/Profile.h.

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
