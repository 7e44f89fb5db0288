#pragma once

#include <optional>

#include <QString>

#include "platform/core/status.h"

// Grams in one unit of an ingredient line: the weight units, the ingredient's own base unit
// and the five household measures. Nothing here tells the user anything: a unit without a
// known weight is an answer, and the window that asked shows it.

// The text for a unit without a weight: the unit in upper case, the base unit in lower case,
// in the program's fixed sentence.
QString UnitWeightMessage(const QString& unit, const QString& baseUnit);

// The answer of a calculation that met a unit without a known weight: InvalidArgument with
// UnitWeightMessage, so its window shows the unit to correct, once.
core::Status UnitWithoutWeight(const QString& unit, const QString& baseUnit);
// Whether `status` is that answer (the totals give only it and table faults, which are not
// InvalidArgument).
bool IsUnitWithoutWeight(const core::Status& status);

// Grams in one of the five household measures, the unit compared exactly (whole text, case
// as given): "cucharadita" 5, "cucharada" 15, "taza" 240, "copa" 150, "vaso" 300; nothing
// for any other text.
std::optional<double> MeasureGrams(const QString& unit);

// MeasureGrams, or for any other unit the answer UnitWithoutWeight; the base unit serves only
// for the message.
core::Result<double> PESOTEORICO(const QString& unit, const QString& baseUnit);

// Grams in one `unit` of an ingredient whose record states `unitWeight` grams in one
// `baseUnit`: the one weight of a line wherever it is weighed (the recipe and meal grids,
// the nutrient and cost totals, the menus, the purchase lists). Both texts are compared
// trimmed and without case, whole names only ("l", "k" or "cuchara" are no units); the
// first rule that applies gives the grams:
//   "g" or "ml": 1;  "kg" or "litro": 1000 (whatever the base unit);
//   the base unit itself: the unit weight (an empty unit only over an empty base unit);
//   a spoon or cup measure ("cucharadita", "cucharada", "taza", "vaso") of an ingredient
//   whose base unit is one too: the unit weight times the ratio of the two measures
//   (1 vaso = 1.25 tazas = 20 cucharadas = 60 cucharaditas);
//   any of the five household measures: its fixed grams (PESOTEORICO's);
//   the ingredient's purchase unit `purchaseUnit` with a content above 0: the content
//   (base units in one purchase unit) times the unit weight, as the price window weighs it;
//   any other unit: nothing, the line cannot be weighed.
std::optional<double> LineUnitGrams(const QString& unit, const QString& baseUnit,
                                    double unitWeight, const QString& purchaseUnit = QString(),
                                    double content = 0);

// LineUnitGrams for the totals: a unit it cannot weigh is PESOTEORICO's answer naming the
// trimmed, lower-cased unit and base unit.
core::Result<double> UnitFactor(const QString& unit, const QString& baseUnit, double unitWeight,
                  const QString& purchaseUnit = QString(), double content = 0);

// The form in which totals compare units: trimmed and lower-cased.
QString NormalizeUnit(const QString& unit);
