#pragma once

// Makes the shell's pictures (":/images/SPLASH_BMP", "BkGndBitMap", "AA_ICONO" and the
// toolbar images "TOOLBAR_<n>") available. They live in a static library, so the program
// registers them once at start; calling it again does nothing more.
void InitShellImages();
