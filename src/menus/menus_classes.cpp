#include "menus/menus_classes.h"

void RegisterMenusClasses() {}
