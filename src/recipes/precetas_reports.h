#pragma once

class PRECETAS;

// The recipe reports of the recipe window's "Re&portes": runs once the recipe in the form is
// saved (or, in the list view, with NNUMRECETA set to the recipe of the list's current row,
// where the master table stands).
void OpenRecipeReports(PRECETAS& window);
