#include "platform/rows/word_match.h"

#include <gtest/gtest.h>

namespace {

QStringList Found(const grid::WordMatcher& m, const QString& typed) {
    QStringList out;
    for (int i : m.Matches(typed)) out << m.items()[i];
    return out;
}

TEST(WordMatcher, FindsEntriesByAnyWordWithoutAccentsOrCase) {
    const grid::WordMatcher m(
        {QStringLiteral("Aceite de cártamo"), QStringLiteral("Cupuaçu, crudo"),
         QStringLiteral("Cártamo, semillas secas"), QStringLiteral("Piña, cruda"),
         QStringLiteral("Pan de caja, blanco"), QStringLiteral("Jamón de pavo   ")});
    struct Case {
        const char* typed;
        QStringList found;
    };
    const Case cases[] = {
        // A name's first word first, then the names that hold the word further on.
        {"cart", {QStringLiteral("Cártamo, semillas secas"), QStringLiteral("Aceite de cártamo")}},
        {"CÁRTAMO",
         {QStringLiteral("Cártamo, semillas secas"), QStringLiteral("Aceite de cártamo")}},
        {"cupuacu", {QStringLiteral("Cupuaçu, crudo")}},
        {"pina", {QStringLiteral("Piña, cruda")}},
        {"jamon", {QStringLiteral("Jamón de pavo   ")}},
        // Every typed word must begin a word of the name, in any order.
        {"crud pi", {QStringLiteral("Piña, cruda")}},
        {"blanco pan", {QStringLiteral("Pan de caja, blanco")}},
        {"de",
         {QStringLiteral("Aceite de cártamo"), QStringLiteral("Pan de caja, blanco"),
          QStringLiteral("Jamón de pavo   ")}},
        // Within a word is no match; neither is a text without words.
        {"artamo", {}},
        {"  ,", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Found(m, QString::fromUtf8(c.typed)), c.found) << c.typed;
    }
}

TEST(WordMatcher, FoldsAccentsAndCase) {
    EXPECT_EQ(grid::FoldForMatch(QStringLiteral("Ñandú ÉCLAIR Ü")),
              QStringLiteral("nandu eclair u"));
}

// Texts of plain Latin-1 letters are folded without the Unicode decomposition; each letter
// must fold as the decomposition folds it (a letter beyond Latin-1 beside it takes that way).
TEST(WordMatcher, Latin1LettersFoldAsTheDecompositionFoldsThem) {
    const QString beyond = QString(QChar(0x0101));  // ā, folded through the decomposition
    for (char16_t u = 0x20; u <= 0xFF; ++u) {
        if (u >= 0x7F && u < 0xA0) continue;
        const QString letter(QChar{u});
        EXPECT_EQ(grid::FoldForMatch(letter) + QStringLiteral("a"),
                  grid::FoldForMatch(letter + beyond))
            << int(u);
    }
}

}  // namespace
