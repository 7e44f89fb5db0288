#pragma once

// Declares the library's edits as control kinds of dialog templates, so that a window's
// template lists them like any control and they are created on their template control (by
// its id, name and place):
//   RIGHTSLE, CALCSLE, PBCALCSLE, INLINECALCSLE, PBINLINECALCSLE, SEARCHSLE, DATESLE,
//   DATESLE1, DATESLENOPB, FILESLE, PBFILESLE, FOLDERSLE, PBFOLDERSLE, TIMERSLE.
// A template control's picture and field specification are applied to the edit (field
// specification first, so the picture is its picture); its text, when given, is shown; the
// read-only, border and password styles apply. SINGLELINEEDIT with a picture or a field
// specification becomes a RIGHTSLE with them (the plain edit of the platform has no
// pictures); without either it stays the platform's plain edit.
// Calling it again changes nothing.
void RegisterEditControlKinds();
