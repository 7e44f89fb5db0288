// Saving and deleting a recipe from the recipe window.
#include "recipes/precetas.h"

bool PRECETAS::GUARDAR(bool lFlag) {
    (void)lFlag;
    return false;
}

void PRECETAS::BORRAR(int64_t nRecord) { (void)nRecord; }
