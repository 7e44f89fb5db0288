// Damaged bags give a message naming the file, never a crash or an endless walk.
#include <gtest/gtest.h>

#include <random>

#include "platform/core/bytes.h"
#include "platform/core/file.h"
#include "platform/xbase/cdx_bag.h"
#include "platform/xbase/cdx_order.h"
#include "test_support.h"

namespace {

using xbase::CdxBag;
using xbase::CdxCursor;
using xbase::CdxOrder;

// Each call reads the file anew, so a caller may spoil the bytes it gets.
QByteArray People() {
    return testing_support::ReadFileBytes(testing_support::FixturesDir() +
                                          QStringLiteral("/people.cdx"));
}

// Opens the bytes and walks every tag; the first failure, or OK.
core::Status OpenAndWalk(const QByteArray& bytes) {
    // The file works on a copy of the bytes, so the caller's array stays as it was.
    auto bag = CdxBag::Open(
        core::NewMemFile(QStringLiteral("people.cdx"), std::make_shared<QByteArray>(bytes)),
        false);
    if (!bag) return bag.status();
    for (int t = 0; t < (*bag)->tagCount(); ++t) {
        CdxOrder order(bag->get(), (*bag)->tag(t));
        CdxCursor c;
        if (auto s = order.Top(&c); !s.ok()) return s;
        // The cap ends a walk that damaged page links would keep going round; reaching it does not
        // count as a failure.
        for (int steps = 0; c.valid && steps < 100000; ++steps) {
            if (auto s = order.Next(&c); !s.ok()) return s;
        }
        // A seek comes down from the root by key, where Next moves on from the cursor's place, so
        // it can meet damage in another way. Whether the key is found does not matter here.
        bool found = false;
        if (auto s = order.Seek(&c, QByteArray("   1"), true, &found); !s.ok()) return s;
    }
    return core::Status::Ok();
}

struct DamageCase {
    const char* name;
    std::function<void(QByteArray&)> damage;
    const char* message;  // part of the expected message
};

TEST(CdxDamage, EachFaultIsReportedWithTheFileName) {
    // NUMERO's header is at 0x600 and its root, an interior page, at 0xE00.
    const DamageCase cases[] = {
        {"cut to half", [](QByteArray& b) { b.truncate(b.size() / 2); }, "outside the file"},
        {"cut inside the header", [](QByteArray& b) { b.truncate(700); }, "too short"},
        {"key length zero", [](QByteArray& b) { b[0x60C] = 0; }, "key length 0"},
        {"root beyond the end",
         [](QByteArray& b) {
             // The first four bytes of a tag header hold the offset of its root page, low byte
             // first. 0x100000 is one megabyte, past the end of this small bag.
             core::StoreLe32(reinterpret_cast<uint8_t*>(b.data()) + 0x600, 0x100000);
         },
         "outside the file"},
        {"child points at its parent",
         [](QByteArray& b) {
             // The first entry follows the 12-byte page head: a 6-byte key, a 4-byte record
             // number, then the child's offset, high byte first. That puts the pointer at 0xE00 +
             // 22 = 0xE16, and writing 0xE00 there sends the descent back to the same page.
             core::StoreBe32(reinterpret_cast<uint8_t*>(b.data()) + 0xE00 + 12 + 6 + 4, 0xE00);
         },
         "loop"},
        {"leaf count too big", [](QByteArray& b) { b[0xA02] = char(0xF0); }, "does not fit"},
        {"bad page attributes", [](QByteArray& b) { b[0xA00] = 9; }, "attributes"},
    };
    for (const DamageCase& dc : cases) {
        QByteArray bytes = People();
        // The furthest write ends at 0xE1A, inside the 0xE20 bytes this asks for; a shorter file
        // would be written past its end.
        ASSERT_GT(bytes.size(), 0xE00 + 32) << "people.cdx is shorter than the cases need";
        dc.damage(bytes);
        const core::Status s = OpenAndWalk(bytes);
        ASSERT_FALSE(s.ok()) << dc.name;
        EXPECT_TRUE(s.IsCorruption()) << dc.name;
        EXPECT_TRUE(s.message().startsWith(QStringLiteral("people.cdx: damaged index")))
            << dc.name << ": " << s.message().toStdString();
        EXPECT_TRUE(s.message().contains(QLatin1String(dc.message)))
            << dc.name << ": " << s.message().toStdString();
    }
}

TEST(CdxDamage, RandomByteFlipsNeverCrash) {
    const QByteArray clean = People();
    ASSERT_FALSE(clean.isEmpty());
    // A fixed seed makes the same flips on each run, so a round that fails can be repeated.
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = clean;
        for (int i = 0; i < 8; ++i) {
            // The remainder keeps the place inside the file. A place may be drawn twice, so a
            // round changes eight bytes at most.
            bytes[qsizetype(rng() % uint32_t(bytes.size()))] = char(rng());
        }
        (void)OpenAndWalk(bytes);  // any status will do
    }
}

TEST(CdxDamage, RebuildRepairsABagCutToHalf) {
    // Tags made on an empty table keep their headers at the front; the keys come later.
    auto bytes = std::make_shared<QByteArray>();
    xbase::CdxTagSpec spec{QStringLiteral("NUMERO"), QStringLiteral("Str(NUMERO,6,0)"),
                           QString(), xbase::CdxKeyType::kCharacter, 6, false};
    {
        // The memory file writes into `bytes`, which outlives the bag, so the block leaves a
        // finished file behind to be cut.
        auto bag = CdxBag::Create(core::NewMemFile(QStringLiteral("people.cdx"), bytes), false);
        ASSERT_TRUE(bag.ok());
        ASSERT_TRUE((*bag)->BeginUpdate().ok());
        ASSERT_TRUE((*bag)->AddTag(spec, xbase::CdxKeyList{6, {}, {}}).ok());
        for (uint32_t r = 1; r <= 2000; ++r) {
            // Numbers padded on the left with blanks to 6 places sort as bytes just as they do as
            // numbers: "     2" comes before "    10".
            const QByteArray k = QByteArray::number(r).rightJustified(6, ' ');
            ASSERT_TRUE((*bag)->tag(0)->tree().Insert(
                reinterpret_cast<const uint8_t*>(k.constData()), r).ok());
        }
        ASSERT_TRUE((*bag)->EndUpdate().ok());
    }
    // The cut takes pages of keys from the back; the tag header, written first, survives.
    bytes->truncate(bytes->size() / 2);
    const core::Status damaged = OpenAndWalk(*bytes);
    ASSERT_TRUE(damaged.IsCorruption());
    EXPECT_TRUE(damaged.message().startsWith(QStringLiteral("people.cdx: damaged index")));

    // Opening succeeds on the cut file and still gives the tag's name and key expression; the
    // damage only shows when the keys are walked.
    auto bag = CdxBag::Open(core::NewMemFile(QStringLiteral("people.cdx"), bytes), false);
    ASSERT_TRUE(bag.ok());
    ASSERT_EQ((*bag)->tagCount(), 1);
    EXPECT_EQ((*bag)->tag(0)->keyExpr(), QStringLiteral("Str(NUMERO,6,0)"));
    xbase::CdxKeyList one;
    one.keyLength = 6;
    one.Add(QByteArray("     1"), 1);
    // The keys come from the caller, not from the damaged pages, so a single key is enough to make
    // the tag whole again.
    ASSERT_TRUE((*bag)->Rebuild({{spec, one}}).ok());
    // The bag is still open here, so the rebuilt pages must have reached `bytes` without waiting
    // for it to close.
    EXPECT_TRUE(OpenAndWalk(*bytes).ok());
}

}  // namespace
