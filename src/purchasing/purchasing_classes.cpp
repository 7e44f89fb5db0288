#include "purchasing/purchasing_classes.h"

void RegisterPurchasingClasses() {}
