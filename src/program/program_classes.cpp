/*
 * Calls the registration function of each program folder in turn and keeps no state of its own.
 */
#include "program/program_classes.h"

#include "menus/menus_classes.h"
#include "purchasing/purchasing_classes.h"
#include "recipes/recipes_classes.h"
#include "reports/reports_classes.h"

void RegisterProgramClasses() {
    RegisterRecipesClasses();
    RegisterMenusClasses();
    RegisterPurchasingClasses();
    RegisterReportsClasses();
}
