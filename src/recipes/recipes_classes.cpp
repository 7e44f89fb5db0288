#include "recipes/recipes_classes.h"

void RegisterRecipesClasses() {}
