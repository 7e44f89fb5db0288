#include "reports/reports_classes.h"

void RegisterReportsClasses() {}
