#pragma once

#include <optional>

#include <QString>

// What one purchase unit of an ingredient weighs, how many base units it holds, and what
// 100 g of edible food cost when a supplier quotes a price for a quantity of purchase units.
// Widget-free; units compare as whole texts with the blanks around them removed, case as
// typed ("Kg" and "kg" both weigh a kilogram, "Litro" does not weigh a litre), and an empty
// unit matches no rule.

// The text the price window shows when a purchase unit cannot be weighed (trailing blank
// included).
QString PurchaseUnitWeightMessage();

// Grams in one `unit` of an ingredient whose base unit `baseUnit` weighs `unitWeight` grams,
// first rule that applies: "g" and "ml" 1; "Kg", "kg" and "litro" 1000; the base unit its unit
// weight; the five household measures their grams (5, 15, 240, 150, 300); a positive
// `content` (base units per purchase unit) content × unit weight. Otherwise nothing: the unit
// cannot be weighed (the window tells it with PurchaseUnitWeightMessage).
std::optional<double> PESOUN(const QString& unit, const QString& baseUnit, double unitWeight, double content);

// The content to store for an ingredient whose stored content is 0: base units in one
// `purchaseUnit`. 0 for an empty unit; 1 for the base unit itself; 1000 for a kilogram or
// litre of a base in grams or millilitres; for a kilogram or litre of any other base, 1000
// over the unit weight, or, when the ingredient states none, over the grams of the household
// measure that is its base (0 for any other base); otherwise 0 (the user types it). Never shows a message. Not rounded:
// the content fields hold two decimals (RoundContent).
double PurchaseContent(const QString& baseUnit, const QString& purchaseUnit, double unitWeight);

// A content as its fields store it: two decimals, halves away from zero.
double RoundContent(double content);

// The price of 100 g of edible weight when `price` buys `quantity` × `unit`: price × 100 over
// (PESOUN × quantity × edible fraction), rounded to four decimals. Nothing when the unit
// cannot be weighed or what it buys weighs nothing: a price for an unknown weight is no
// price per 100 g (the window asks for the content). Tells nobody.
std::optional<double> PricePer100g(double price, double quantity, const QString& unit,
                                   const QString& baseUnit, double unitWeight, double content,
                                   double edible);
