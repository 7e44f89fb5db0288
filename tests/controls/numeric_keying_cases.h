#pragma once

#include <vector>

// Keys typed into a numeric edit and what it shows after each, per picture family. The
// keying engine's test runs them on the engine alone, the edit's test on a shown RIGHTSLE
// with real key events; both must agree. Separators are "," for thousands and "." for
// decimals; the currency symbol is "$" in front unless a case names another.
struct KeyStep {
    const char* key;  // one character, or BS DEL HOME END LEFT RIGHT CUT (Ctrl+X)
    const char* text;
    int caret;
    int beeps;  // beeps so far
};

struct KeyingCase {
    const char* name;
    const char* picture;
    int fieldLength;  // 0: a picture alone; else a numeric field specification with it
    int fieldDecimals;
    double value;
    int start, finish;  // the selection before the first key; a caret when equal
    std::vector<KeyStep> steps;
    const char* currency = "$";
    int currencyPosition = 0;
};

inline std::vector<KeyingCase> KeyingCases() {
    return {
        // ---- Plain numbers ---------------------------------------------------------------
        {"plain: digits, backspace and sign", "99999", 0, 0, 0, 5, 5,
         {{"1", "    1", 5, 0},
          {"2", "   12", 5, 0},
          {"3", "  123", 5, 0},
          {"BS", "   12", 5, 0},
          {"-", "  -12", 5, 0},
          {"+", "   12", 5, 0},
          {"a", "   12", 5, 0}}},
        {"plain: a digit at the first position goes in front", "99999", 0, 0, 52, 0, 0,
         {{"1", "  152", 3, 0}}},
        {"plain: no room", "99999", 0, 0, 12345, 5, 5,
         {{"6", "12345", 5, 1}, {"-", "12345", 5, 2}}},
        {"time: digits push in", "99:99", 0, 0, 0, 5, 5,
         {{"1", "  : 1", 5, 0},
          {"2", "  :12", 5, 0},
          {"3", " 1:23", 5, 0},
          {"4", "12:34", 5, 0},
          {"5", "12:34", 5, 1}}},

        // ---- "@R" with thousand separators -------------------------------------------------
        {"@R: digits push in", "@R 99,999", 0, 0, 0, 6, 6,
         {{"1", "     1", 6, 0},
          {"2", "    12", 6, 0},
          {"3", "   123", 6, 0},
          {"4", " 1,234", 6, 0},
          {"5", "12,345", 6, 0},
          {"6", "12,345", 6, 1}}},
        {"@R: backspace behind a separator", "@R 99,999", 0, 0, 12345, 3, 3,
         {{"BS", " 1,345", 3, 0}}},
        {"@R: delete", "@R 99,999", 0, 0, 12345, 0, 0, {{"DEL", " 2,345", 1, 0}}},
        {"@R: backspace over a selection", "@R 99,999", 0, 0, 12345, 2, 5,
         {{"BS", "   125", 5, 0}}},
        {"@R: cut", "@R 99,999", 0, 0, 12345, 0, 2, {{"CUT", "   345", 2, 0}}},
        {"@R: left collapses", "@R 99,999", 0, 0, 12345, 1, 4, {{"LEFT", "12,345", 1, 0}}},
        {"@R: right collapses", "@R 99,999", 0, 0, 12345, 1, 4, {{"RIGHT", "12,345", 4, 0}}},
        {"@R: moves mark nothing", "@R 99,999", 0, 0, 12, 6, 6,
         {{"HOME", "    12", 0, 0}, {"END", "    12", 6, 0}}},

        // ---- "@(": negatives in parentheses in the template's width ---------------------
        {"@(: home and end keep the form", "@( 99999.99", 0, 0, -15, 0, 0,
         {{"HOME", "(  15.00)", 0, 0}, {"END", "(  15.00)", 9, 0}, {"a", "(  15.00)", 9, 0}}},
        {"@(: separators", "@( 99,999.99", 0, 0, -1234.5, 3, 3,
         {{"HOME", "(1,234.50)", 0, 0}, {"END", "(1,234.50)", 10, 0}}},
        {"@(: full width", "@( 999.99", 0, 0, -15, 0, 0, {{"END", "(15.00)", 7, 0}}},

        // ---- "$": the locale's currency symbol ---------------------------------------------
        {"$: keyed behind the symbol", "@R $ 9,999.99", 0, 0, 0, 0, 0,
         {{"5", "$    5.00", 6, 0},
          {"2", "$   52.00", 6, 0},
          {".", "$   52.00", 7, 0},
          {"7", "$   52.70", 8, 0},
          {"BS", "$   52.00", 7, 0}}},
        {"$: symbol behind the number", "@R $ 9,999.99", 0, 0, 0, 0, 0,
         {{"5", "    5.00 \u20ac", 5, 0}, {"2", "   52.00 \u20ac", 5, 0}},
         "\u20ac", 3},

        // ---- A field specification with decimals ---------------------------------------------
        {"decimals: worked example", "999.99", 6, 2, 0, 0, 0,
         {{"5", "  5.00", 3, 0},
          {"2", " 52.00", 3, 0},
          {".", " 52.00", 4, 0},
          {"7", " 52.70", 5, 0},
          {"5", " 52.75", 6, 0},
          {"9", " 52.75", 6, 0},
          {"BS", " 52.70", 5, 0},
          {".", " 52.70", 5, 0}}},
        {"decimals: minus waits for the digits", "999.99", 6, 2, 0, 1, 1,
         {{"-", "  0.00", 1, 0}, {"3", " -3.00", 3, 0}, {",", " -3.00", 4, 0}}},
        {"decimals: delete in the fraction", "999.99", 6, 2, 52.75, 4, 4,
         {{"DEL", " 52.50", 4, 0}}},
        {"decimals: a digit at the first position goes in front", "999.99", 6, 2, 52.75, 0, 0,
         {{"1", "152.75", 1, 0}, {"9", "152.75", 1, 1}}},
        {"decimals: full integer part", "999.99", 6, 2, 123.45, 2, 2,
         {{"9", "123.45", 2, 1}, {"-", "123.45", 2, 2}}},
        {"decimals: whole selection, digit", "999.99", 6, 2, 52.75, 0, 6,
         {{"7", "  7.00", 3, 0}}},
        {"decimals: whole selection, minus", "999.99", 6, 2, 52.75, 0, 6,
         {{"-", "  0.00", 3, 0}, {"4", " -4.00", 3, 0}}},
        {"decimals: whole selection, point", "999.99", 6, 2, 52.75, 0, 6,
         {{".", "  0.00", 4, 0}}},
        {"decimals: whole selection, backspace", "999.99", 6, 2, 52.75, 0, 6,
         {{"BS", "  0.00", 3, 0}}},
        {"decimals: whole selection, delete", "999.99", 6, 2, 52.75, 0, 6,
         {{"DEL", "  0.00", 3, 0}}},
        {"decimals: delete across the separator", "999.99", 6, 2, 52.75, 2, 5,
         {{"DEL", "  5.50", 3, 0}}},
        {"decimals: backspace across the separator", "999.99", 6, 2, 52.75, 2, 5,
         {{"BS", "  5.50", 3, 0}}},
        {"decimals: cut across the separator", "999.99", 6, 2, 52.75, 2, 5,
         {{"CUT", "  5.50", 3, 0}}},
        {"decimals: backspace over a fraction digit", "999.99", 6, 2, 52.75, 4, 5,
         {{"BS", " 52.50", 4, 0}}},
        {"decimals: cut in the fraction", "999.99", 6, 2, 52.75, 4, 5,
         {{"CUT", " 52.50", 4, 0}}},
        {"decimals: cut in the integer part", "99,999.99", 9, 2, 1234, 3, 5,
         {{"CUT", "    14.00", 5, 0}}},
    };
}
