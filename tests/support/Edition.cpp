// The edition the test programs run: the student edition.
#include "start/TestUnit.h"

const int EditionAnketaIndex = 3;
const int EditionCategoryIndex = 2;
