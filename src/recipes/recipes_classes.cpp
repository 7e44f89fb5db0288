#include "recipes/recipes_classes.h"

#include "recipes/catalogue_classes.h"

void RegisterRecipesClasses() { RegisterCatalogueClasses(); }
