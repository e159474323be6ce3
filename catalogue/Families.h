// One function per questionnaire, defined in the source file of its family.
#pragma once

#include "catalogue/Builders.h"

// Social experience.
Questionnaire Anketa19();
Questionnaire Anketa20();
Questionnaire Anketa22();
Questionnaire Anketa23();
Questionnaire Anketa25();
Questionnaire Anketa26();
Questionnaire Anketa27();
Questionnaire Anketa28();
Questionnaire Anketa29();
Questionnaire Anketa30();
Questionnaire Anketa31();
Questionnaire Anketa32();
Questionnaire Anketa33();
Questionnaire Anketa34();
Questionnaire Anketa35();
Questionnaire Anketa36();

// Satisfaction.
Questionnaire Anketa10();
Questionnaire Anketa11();
Questionnaire Anketa12();
Questionnaire Anketa13();
Questionnaire Anketa14();
Questionnaire Anketa16();
Questionnaire Anketa17();
Questionnaire Anketa18();
