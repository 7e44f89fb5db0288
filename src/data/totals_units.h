#pragma once

#include <QString>

#include "data/program_error.h"

// Grams in one unit of an ingredient line: the weight units, the ingredient's own base unit
// and the five household measures.

// The abandon of a calculation that met a unit without a known weight. Its box has been shown
// already; the calculation's recovery point drops what it had summed.
class UnitWeightError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

// The text of the box for a unit without a weight: the unit in upper case, the base unit in
// lower case, in the program's fixed sentence.
QString UnitWeightMessage(const QString& unit, const QString& baseUnit);

// Grams in one of the five household measures, the unit compared exactly (whole text, case
// as given): "cucharadita" 5, "cucharada" 15, "taza" 240, "copa" 150, "vaso" 300.
// Any other unit shows the error box through the Notifier and throws UnitWeightError; the
// base unit serves only for the message.
double PESOTEORICO(const QString& unit, const QString& baseUnit);

// Grams in one `unit` of an ingredient whose record states `unitWeight` grams in one
// `baseUnit`. Both texts are trimmed and lower-cased, then tried in this order: "g" and "ml"
// weigh 1; "kg" and "litro" 1000; the base unit its unit weight; else PESOTEORICO (which
// throws for any other unit). Whole names are compared, so "l" or "k" weigh nothing. An
// empty unit takes the unit weight only when the base unit is empty too.
double UnitFactor(const QString& unit, const QString& baseUnit, double unitWeight);

// The form in which totals compare units: trimmed and lower-cased.
QString NormalizeUnit(const QString& unit);
