#include "recipes/precetas_reports.h"

#include "recipes/precetas.h"

void OpenRecipeReports(PRECETAS& window) { (void)window; }
