#pragma once

// Declares the window classes of this folder (their names, bases, named methods and
// factories) in the window layer's registry. Called once by RegisterProgramClasses().
void RegisterMenusClasses();
