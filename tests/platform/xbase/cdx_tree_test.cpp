// The B-tree and the page codec on their own: round trips, random changes against a sorted
// model, and bags read back by an independent reader (index_dump).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <set>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/core/file.h"
#include "platform/xbase/cdx_bag.h"
#include "platform/xbase/cdx_node.h"
#include "platform/xbase/cdx_order.h"
#include "test_support.h"

namespace {

using testing_support::IndexDump;
using xbase::CdxBag;
using xbase::CdxCursor;
using xbase::CdxKeyList;
using xbase::CdxKeyType;
using xbase::CdxOrder;
using xbase::CdxTagSpec;

using Model = std::set<std::pair<QByteArray, uint32_t>>;

// Collects the tag's pairs in tree order, from Top through Next until the cursor is no longer
// valid, so an empty tag gives an empty list. A failed Next is reported and ends the loop, because
// the cursor may still be valid then and the walk would not be sure to stop.
std::vector<std::pair<QByteArray, uint32_t>> WalkPairs(CdxBag* bag, int tag) {
    CdxOrder order(bag, bag->tag(tag));
    CdxCursor c;
    std::vector<std::pair<QByteArray, uint32_t>> out;
    EXPECT_TRUE(order.Top(&c).ok());
    while (c.valid) {
        out.emplace_back(c.key, c.record);
        auto s = order.Next(&c);
        EXPECT_TRUE(s.ok()) << s.message().toStdString();
        if (!s.ok()) break;
    }
    return out;
}

// A Model iterates by key bytes and then by record number, so the list reaches the build already
// sorted, with equal keys in rising record order. The walks are compared with the same set.
CdxKeyList Entries(const Model& m, int keyLength) {
    CdxKeyList out;
    out.keyLength = keyLength;
    for (const auto& [k, r] : m) out.Add(k, r);
    return out;
}

// The bag works on a memory file over `bytes`, which the caller keeps a hold of: after a Flush the
// test can measure the bytes, decode pages from them or open a second bag on them. If the creation
// fails, the failure is recorded and the result is null.
std::unique_ptr<CdxBag> NewBag(std::shared_ptr<QByteArray> bytes, bool shared = false) {
    auto bag = CdxBag::Create(core::NewMemFile(QStringLiteral("t.cdx"), std::move(bytes)),
                              shared);
    EXPECT_TRUE(bag.ok());
    return bag.ok() ? std::move(*bag) : nullptr;
}

// Builds the tag in bulk from the model's pairs, in an update of its own; later inserts and
// removes open another one. The model may be empty, which gives a tag with no keys. Returns the
// tag's index in the bag, or -1 when the build failed; EndUpdate is called in both cases.
int AddTag(CdxBag* bag, const QString& name, CdxKeyType type, int len, const Model& m) {
    EXPECT_TRUE(bag->BeginUpdate().ok());
    CdxTagSpec spec{name, QStringLiteral("KEY"), QString(), type, len, false};
    auto tag = bag->AddTag(spec, Entries(m, len));
    EXPECT_TRUE(tag.ok()) << tag.status().message().toStdString();
    EXPECT_TRUE(bag->EndUpdate().ok());
    return tag.ok() ? *tag : -1;
}

// Walks every tag of each fixture to learn which pages it uses, then decodes each page and encodes
// it again. The result must equal the file's own bytes, so the encoder has to make the same layout
// choices as the writer of the fixtures.
TEST(CdxNodeCodec, ReencodesTheOtherEnginesPagesByteForByte) {
    for (const char* table : {"people", "lines", "fechas", "sinmemo", "vacia"}) {
        const QByteArray file = testing_support::ReadFileBytes(
            testing_support::FixturesDir() + QLatin1Char('/') + QLatin1String(table) +
            QStringLiteral(".cdx"));
        auto bytes = std::make_shared<QByteArray>(file);
        auto bag = CdxBag::Open(core::NewMemFile(QStringLiteral("x"), bytes), false);
        ASSERT_TRUE(bag.ok());
        for (int t = 0; t < (*bag)->tagCount(); ++t) {
            xbase::CdxTag* tag = (*bag)->tag(t);
            // Numeric tags pad with 00; every fixture numeric key is 8 bytes long.
            const bool numeric = tag->keyLength() == 8 && !tag->keyExpr().contains(u'(');
            const uint8_t pad = numeric ? 0 : 0x20;
            tag->SetKeyType(numeric ? CdxKeyType::kNumeric : CdxKeyType::kCharacter);
            CdxCursor c;
            // A set, because the same interior pages turn up in the path of many cursor positions
            // and each page needs checking once.
            std::set<uint32_t> pages;
            ASSERT_TRUE(tag->tree().First(&c).ok());
            // The root goes in by hand: in a tag without keys the cursor is never valid, the loop
            // adds nothing, and the root page would otherwise go unchecked.
            pages.insert(tag->header().root);
            while (c.valid) {
                for (const auto& step : c.path) pages.insert(step.page);
                ASSERT_TRUE(tag->tree().Next(&c).ok());
            }
            for (uint32_t page : pages) {
                // Page numbers are byte offsets into the file, so they are added to the start of
                // the data as they are.
                const auto* raw = reinterpret_cast<const uint8_t*>(file.constData()) + page;
                auto node = xbase::DecodeCdxNode(raw, tag->keyLength(), pad, QStringLiteral("x"),
                                                 page);
                ASSERT_TRUE(node.ok());
                uint8_t out[512];
                xbase::EncodeCdxNode(*node, pad, out);
                // Interior pages of incrementally kept tags hold stale bytes after their
                // entries; only the entries count there.
                const int used =
                    node->isLeaf() ? 512 : 12 + node->count() * (tag->keyLength() + 8);
                EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out), used),
                          file.mid(page, used))
                    << table << " " << tag->name().toStdString() << " page " << page;
            }
        }
    }
}

// A leaf stores of each key what follows the bytes it shares with the previous key, up to its
// trailing pad: every place of the first difference and every run of pad, on lengths around
// the eight-byte steps the counts take.
TEST(CdxLeafNode, RemainderCountsSharedAndPadBytesAtEveryPlace) {
    for (const uint8_t pad : {uint8_t(0x20), uint8_t(0x00)}) {
        for (int len = 1; len <= 26; ++len) {
            for (int trail = 0; trail <= len; ++trail) {
                QByteArray key(len, 'k');
                // The key bytes run from 'a' to 'g', so none equals either pad and the run of pad
                // at the end is exactly `trail` bytes long.
                for (int i = 0; i < len; ++i) key[i] = char('a' + i % 7);
                for (int i = len - trail; i < len; ++i) key[i] = char(pad);
                const auto* k = reinterpret_cast<const uint8_t*>(key.constData());
                // With no previous key, as for the first entry of a leaf, nothing is shared and
                // only the trailing pad is dropped. A key that is all pad leaves 0 bytes.
                EXPECT_EQ(xbase::CdxLeafRemainder(nullptr, k, len, pad), len - trail)
                    << len << " " << trail;
                // The last value, len - trail, puts the difference on the first pad byte, or
                // nowhere when there is no pad; both leave a remainder of 0. In between, len 10
                // with trail 3 and differ 4 shares 4 bytes, drops 3 and stores 10 - 3 - 4 = 3.
                for (int differ = 0; differ <= len - trail; ++differ) {
                    QByteArray prev = key;
                    // Flipping one bit makes sure that this byte differs from the key's, whatever
                    // it holds. The bytes after it stay equal, so a count that looked past the
                    // first difference would come out wrong.
                    if (differ < len) prev[differ] = char(prev[differ] ^ 0x40);
                    const auto* p = reinterpret_cast<const uint8_t*>(prev.constData());
                    EXPECT_EQ(xbase::CdxLeafRemainder(p, k, len, pad), len - trail - differ)
                        << len << " " << trail << " " << differ;
                }
            }
        }
    }
}

// A count the page has no room for must be refused before entries are read by it: 200 entries of 3
// bytes take 600 bytes and the page has 512. The error has to be a corruption that names the file
// and the page's offset in hex, as both were passed in.
TEST(CdxLeafNode, RejectsKeyCountBeyondNodeSize) {
    uint8_t page[512] = {};
    page[0] = 3;    // root leaf
    page[2] = 200;  // 200 entries of 3 bytes cannot fit
    page[14] = 0xFF;
    page[15] = 0xFF;
    page[18] = page[19] = 0x0F;
    page[20] = 16;
    page[21] = page[22] = 4;
    page[23] = 3;
    auto node = xbase::DecodeCdxNode(page, 10, 0x20, QStringLiteral("bag.cdx"), 0x400);
    ASSERT_FALSE(node.ok());
    EXPECT_TRUE(node.status().IsCorruption());
    EXPECT_TRUE(node.status().message().startsWith(QStringLiteral("bag.cdx: damaged index at "
                                                                  "offset 0x400")));
}

// Random keys of `len` bytes in few letters, so that neighbours share bytes and end in pad.
QByteArray RandomLeafKey(std::mt19937& rng, int len, uint8_t pad) {
    QByteArray k(len, char(pad));
    // Between 0 and len bytes are drawn, so a key can be all pad or have no pad at the end.
    const int used = int(rng() % unsigned(len + 1));
    // The blank among the letters is itself the pad when pad is 0x20, where it lengthens the
    // trailing run, and an ordinary key byte when pad is 0x00. The byte 0xC1 sorts after 'z' only
    // when bytes are compared as unsigned.
    for (int i = 0; i < used; ++i) k[i] = "AB \xC1z"[rng() % 5];
    return k;
}

// A leaf written again after inserts and erases rewrites only the entries the changes touch
// and moves the ones after them: the page must be the one a whole encoding writes, after one
// change or several, on every layout of the entries (record numbers that need wider entries).
TEST(CdxLeafNode, WritingAgainAfterChangesGivesTheWholeEncoding) {
    for (const int len : {3, 10, 30}) {
        for (const uint8_t pad : {uint8_t(0x20), uint8_t(0x00)}) {
            SCOPED_TRACE(len);
            // The seed depends on the length and the pad alone, so a failing step comes up again
            // at the same number on every run.
            std::mt19937 rng(uint32_t(len * 31 + pad));
            xbase::CdxNode node;
            node.keyLength = len;
            node.attributes = xbase::kCdxAttrLeaf | xbase::kCdxAttrRoot;
            // `image` lives through all the steps: each partial write builds on the bytes the one
            // before it left there. `whole` is encoded in full at each step and serves as the
            // reference.
            uint8_t image[512] = {};
            uint8_t whole[512];
            int prefix = 0, tail = 0;
            for (int step = 0; step < 3000; ++step) {
                const int changes = 1 + int(rng() % 3);
                for (int c = 0; c < changes; ++c) {
                    // A third of the changes are erases. Above 512 - 60 = 452 used bytes each
                    // change is an erase, which keeps the leaf close to full without staying at
                    // the limit.
                    if (node.count() > 0 &&
                        (rng() % 3 == 0 || xbase::CdxLeafUsedBytes(node, pad) > 512 - 60)) {
                        node.Erase(int(rng() % unsigned(node.count())));
                        continue;
                    }
                    const QByteArray k = RandomLeafKey(rng, len, pad);
                    // Mostly small record numbers, now and then one that widens the entries.
                    const uint32_t rec = rng() % 50 == 0 ? rng() : rng() % 4000;
                    const auto* kb = reinterpret_cast<const uint8_t*>(k.constData());
                    // Finds the first entry that is not below the new pair. The record number
                    // decides between equal keys, so the node stays sorted by key and then by
                    // record, which Insert at a given position relies on the caller for.
                    int at = 0;
                    while (at < node.count() &&
                           xbase::CdxCompare(node.key(at), node.records[size_t(at)], kb, rec, len) < 0) {
                        ++at;
                    }
                    node.Insert(at, kb, rec);
                    // A leaf the tree would split is not written.
                    if (xbase::CdxLeafUsedBytes(node, pad) > 512) node.Erase(at);
                }
                // The marks count the entries at the front and at the back that are unchanged
                // since the last write. The tail is cut so that no entry counts in both: with 10
                // entries, a prefix of 7 and a tail mark of 5, the tail becomes 3.
                prefix = node.encodedPrefix;
                tail = std::min(node.encodedTail, node.count() - prefix);
                xbase::EncodeCdxLeafFrom(node, pad, prefix, tail, image);
                xbase::EncodeCdxNode(node, pad, whole);
                ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(image), 512).toHex(),
                          QByteArray(reinterpret_cast<const char*>(whole), 512).toHex())
                    << "step " << step << " from " << prefix << " tail " << tail;
                // The image now matches the node, so all entries count as written from both ends,
                // and the changes of the next step narrow the marks from here.
                node.encodedPrefix = node.encodedTail = node.count();
            }
        }
    }
}

// A bulk build fills each leaf as a whole encoding of its pairs would write it.
TEST(CdxLeafNode, FilledLeavesAreTheirWholeEncoding) {
    for (const int len : {3, 8, 10, 13, 16, 30, 240}) {
        for (const uint8_t pad : {uint8_t(0x20), uint8_t(0x00)}) {
            SCOPED_TRACE(len);
            std::mt19937 rng(uint32_t(len + pad));
            std::vector<std::pair<QByteArray, uint32_t>> pairs;
            for (int i = 0; i < 3000; ++i) {
                // About one record number in seven may be anywhere in 32 bits and the rest stay
                // below 70000, so the room an entry needs grows at changing places within the
                // leaves.
                pairs.emplace_back(RandomLeafKey(rng, len, pad),
                                   rng() % 7 == 0 ? rng() : rng() % 70000);
            }
            // The filler takes pairs in index order: memcmp compares bytes as unsigned, which puts
            // 0xC1 after the letters, and the record number orders equal keys.
            std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
                const int c = std::memcmp(a.first.constData(), b.first.constData(),
                                          size_t(a.first.size()));
                return c != 0 ? c < 0 : a.second < b.second;
            });
            xbase::CdxLeafFiller filler(len, pad);
            size_t placed = 0;
            std::vector<QByteArray> images;
            // Closes the current leaf and checks it in three ways: its entries are the next pairs
            // of the list, the filler's last pair is the leaf's last entry, and encoding the
            // decoded node gives the same 512 bytes. An ASSERT in here returns from the lambda,
            // not from the test.
            auto finish = [&] {
                uint8_t image[512];
                uint8_t whole[512];
                filler.Finish(image);
                auto decoded = xbase::DecodeCdxNode(image, len, pad, QStringLiteral("x"), 512);
                ASSERT_TRUE(decoded.ok());
                const xbase::CdxNode& node = *decoded;
                ASSERT_GT(node.count(), 0);
                ASSERT_LE(xbase::CdxLeafUsedBytes(node, pad), 512);
                // The leaf holds the next pairs in order, and its last is the parent's entry.
                for (int i = 0; i < node.count(); ++i) {
                    // `placed` counts the pairs in the leaves finished so far, so it is the index
                    // of this leaf's first pair.
                    const auto& [key, rec] = pairs[placed + size_t(i)];
                    ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(node.key(i)), len), key);
                    ASSERT_EQ(node.records[size_t(i)], rec);
                }
                // The last key and record are read after Finish, so the filler has to keep them
                // until the next pair is added.
                EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(filler.lastKey()), len),
                          QByteArray(reinterpret_cast<const char*>(node.key(node.count() - 1)),
                                     len));
                EXPECT_EQ(filler.lastRecord(), node.records.back());
                xbase::EncodeCdxNode(node, pad, whole);
                ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(image), 512).toHex(),
                          QByteArray(reinterpret_cast<const char*>(whole), 512).toHex())
                    << "leaf " << images.size();
                placed += size_t(node.count());
                images.emplace_back(reinterpret_cast<const char*>(image), 512);
            };
            for (const auto& [key, rec] : pairs) {
                const auto* kb = reinterpret_cast<const uint8_t*>(key.constData());
                // A refused pair is not in the leaf. The leaf is finished and the same pair is
                // offered again, and now it must go in: Finish leaves the filler empty and ready,
                // and an empty leaf has room for any single pair, even with a key of 240 bytes.
                if (filler.TryAdd(kb, rec)) continue;
                finish();
                ASSERT_TRUE(filler.TryAdd(kb, rec));
            }
            // No refused pair closes the last leaf, so it is finished here; otherwise its pairs
            // would be absent from `placed`.
            finish();
            EXPECT_EQ(placed, pairs.size());
            // With a single leaf the refusal and the start of a new leaf would not have been tried
            // at all.
            EXPECT_GT(images.size(), 1u);
            // The same pairs from a flat list, a run at a time, give the same leaves.
            std::vector<uint8_t> flat;
            std::vector<uint32_t> records;
            for (const auto& [key, rec] : pairs) {
                // The keys stand end to end without separators, so key number `at` starts at at *
                // len.
                flat.insert(flat.end(), key.begin(), key.end());
                records.push_back(rec);
            }
            auto flatKey = [&](size_t at) {
                return QByteArray(reinterpret_cast<const char*>(flat.data() + at * size_t(len)),
                                  len);
            };
            xbase::CdxLeafFiller runs(len, pad);
            size_t leaf = 0;
            for (size_t i = 0; i < pairs.size(); ++leaf) {
                // AddRun is offered all the pairs that are left and returns how many went into
                // this leaf. If it took none, `i` would stand still and the loop would go on for
                // ever, hence the check that follows.
                const size_t added = runs.AddRun(flat.data() + i * size_t(len),
                                                 records.data() + i, pairs.size() - i);
                ASSERT_GT(added, 0u);
                i += added;
                uint8_t image[512];
                runs.Finish(image);
                // `i` has already moved past the run, so the run's last pair is at i - 1.
                EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(runs.lastKey()), len),
                          flatKey(i - 1));
                EXPECT_EQ(runs.lastRecord(), records[i - 1]);
                ASSERT_LT(leaf, images.size());
                EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image), 512).toHex(),
                          images[leaf].toHex())
                    << "leaf " << leaf;
            }
            // The loop compares the leaves this filler made, so a missing one at the end shows
            // only in the count.
            EXPECT_EQ(leaf, images.size());
        }
    }
}

// The leaves of a tag, left to right, as the bag's bytes hold them.
std::vector<std::pair<xbase::CdxNode, QByteArray>> LeavesOf(const QByteArray& bytes, CdxBag* bag,
                                                            int tag, uint8_t pad) {
    std::vector<std::pair<xbase::CdxNode, QByteArray>> leaves;
    const int len = bag->tag(tag)->keyLength();
    // Pages are decoded from the bytes and not asked of the bag, so only what has been written is
    // seen. The bag supplies just the key length and the root's offset.
    auto decode = [&](uint32_t page) {
        auto node = xbase::DecodeCdxNode(reinterpret_cast<const uint8_t*>(bytes.constData()) +
                                             page,
                                         len, pad, QStringLiteral("t.cdx"), page);
        EXPECT_TRUE(node.ok());
        return node.ok() ? *node : xbase::CdxNode();
    };
    uint32_t page = bag->tag(tag)->header().root;
    xbase::CdxNode node = decode(page);
    // Goes down by the first child of each interior page to the leftmost leaf. The test of the
    // count keeps an interior page without entries from being asked for a child.
    while (!node.isLeaf() && node.count() > 0) {
        page = node.children[0];
        node = decode(page);
    }
    // Follows the links to the right from there. A tree whose root is a leaf gives that one page.
    for (;;) {
        leaves.emplace_back(node, bytes.mid(page, 512));
        if (node.right == xbase::kCdxNoSibling) break;
        page = node.right;
        node = decode(page);
    }
    return leaves;
}

// A bulk build fills each leaf until the next pair would not fit (the density another
// engine's builds give), whatever the keys share or end in and however wide the records
// grow, and a build again into the same bag, in the pages the first one left, writes the
// same leaves.
TEST(CdxTreeBuild, LeavesTakePairsUntilTheNextWouldNotFit) {
    struct Case {
        const char* name;
        CdxKeyType type;
        int len;
        std::function<QByteArray(int)> key;
    };
    // Each `key` turns a running number into a key of exactly `len` bytes, padded on the side its
    // case is about: numbers on the left, codes and names on the right.
    const Case cases[] = {
        {"numbers joined", CdxKeyType::kCharacter, 10,
         [](int k) {
             // 37 and 5000 have no common factor, so each block of 5000 numbers gives 1 to 5000
             // once, in scattered order. k = 1 gives "    38 1 1", and k = 5001 gives the same
             // with a 2 in the middle part.
             return QByteArray::number(k * 37 % 5000 + 1).rightJustified(6) +
                    QByteArray::number(k / 5000 % 5 + 1).rightJustified(2) +
                    QByteArray::number(k / 15000 % 3 + 1).rightJustified(2);
         }},
        {"codes with blanks", CdxKeyType::kCharacter, 12,
         [](int k) { return ("C" + QByteArray::number(k % 7919)).leftJustified(12); }},
        {"numbers", CdxKeyType::kNumeric, 8,
         [](int k) { return xbase::CdxNumberKey(double(k % 2000) * 1.5); }},
        {"names", CdxKeyType::kCharacter, 24,
         [](int k) { return ("ITEM " + QByteArray::number(k % 4001)).leftJustified(24); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pad has to be the one the tag was built with, since the used bytes are counted
        // without the trailing pad.
        const uint8_t pad = c.type == CdxKeyType::kCharacter ? 0x20 : 0x00;
        Model pairs;
        // Record numbers up to 90,000: the entries of most leaves widen part way.
        for (int k = 0; k < 30000; ++k) pairs.insert({c.key(k), uint32_t(k * 3 + 1)});
        auto bytes = std::make_shared<QByteArray>();
        auto bag = NewBag(bytes);
        ASSERT_TRUE(bag);
        const int tag = AddTag(bag.get(), QStringLiteral("T"), c.type, c.len, pairs);
        // LeavesOf reads `bytes`, so the build must have been written out first.
        ASSERT_TRUE(bag->Flush().ok());
        const auto leaves = LeavesOf(*bytes, bag.get(), tag, pad);
        ASSERT_GT(leaves.size(), 10u);
        size_t placed = 0;
        for (size_t i = 0; i < leaves.size(); ++i) {
            const xbase::CdxNode& leaf = leaves[i].first;
            placed += size_t(leaf.count());
            ASSERT_LE(xbase::CdxLeafUsedBytes(leaf, pad), 512);
            // The last leaf has no next pair and may be filled to any degree.
            if (i + 1 == leaves.size()) break;
            // Adds the next leaf's first pair to a copy of this leaf. The copy must go over 512
            // bytes, which shows that the build did not close the leaf too early.
            xbase::CdxNode more = leaf;
            const xbase::CdxNode& next = leaves[i + 1].first;
            more.Insert(more.count(), next.key(0), next.records[0]);
            EXPECT_GT(xbase::CdxLeafUsedBytes(more, pad), 512) << "leaf " << i;
        }
        EXPECT_EQ(placed, pairs.size());

        // Rebuild gets the full list of tags the bag is to hold; with one in it, the tag is at
        // index 0 afterwards.
        std::vector<std::pair<CdxTagSpec, CdxKeyList>> again;
        again.emplace_back(CdxTagSpec{QStringLiteral("T"), QStringLiteral("KEY"), QString(),
                                      c.type, c.len, false},
                           Entries(pairs, c.len));
        ASSERT_TRUE(bag->Rebuild(again).ok());
        const auto rebuilt = LeavesOf(*bytes, bag.get(), 0, pad);
        // The images include the links to the right, so equal images also mean that every leaf
        // after the first sits in the same page as before.
        ASSERT_EQ(rebuilt.size(), leaves.size());
        for (size_t i = 0; i < leaves.size(); ++i) {
            EXPECT_EQ(rebuilt[i].second.toHex(), leaves[i].second.toHex()) << "leaf " << i;
        }
    }
}

// Random inserts and removes against a sorted model; the walk must match after each round,
// and a bag reopened from its bytes must hold the same pairs.
void RunRandomChanges(CdxKeyType type, int keyLength, uint32_t firstRecord, bool shared) {
    auto bytes = std::make_shared<QByteArray>();
    auto bag = NewBag(bytes, shared);
    ASSERT_TRUE(bag);
    Model model;
    const int tag = AddTag(bag.get(), QStringLiteral("T"), type, keyLength, model);
    std::mt19937 rng(7);
    // Numeric keys are drawn from the 400 whole numbers from -200 to 199, so equal keys come up
    // often and both signs occur. Character keys have from 0 to keyLength letters and then blanks.
    auto randomKey = [&] {
        if (type != CdxKeyType::kCharacter) {
            return xbase::CdxNumberKey(double(int(rng() % 400)) - 200.0);
        }
        QByteArray k(keyLength, ' ');
        const int used = int(rng() % (keyLength + 1));
        for (int i = 0; i < used; ++i) k[i] = "AB \xC1z"[rng() % 5];
        return k;
    };
    uint32_t next = firstRecord;
    for (int round = 0; round < 30; ++round) {
        ASSERT_TRUE(bag->BeginUpdate().ok());
        for (int op = 0; op < 200; ++op) {
            // Two changes in three are inserts, so the tree grows between the large removals. With
            // an empty model there is nothing to draw from, and an insert is forced.
            if (model.empty() || rng() % 3 != 0) {
                const QByteArray k = randomKey();
                // Record numbers only rise and are not used again after a remove, so each pair is
                // unique however often its key repeats.
                const uint32_t rec = next++;
                ASSERT_TRUE(bag->tag(tag)->tree().Insert(
                    reinterpret_cast<const uint8_t*>(k.constData()), rec).ok());
                model.insert({k, rec});
            } else {
                auto it = model.begin();
                std::advance(it, rng() % model.size());
                // Keys repeat, so Remove is given the record number as well to tell which of the
                // equal entries goes.
                auto s = bag->tag(tag)->tree().Remove(
                    reinterpret_cast<const uint8_t*>(it->first.constData()), it->second);
                ASSERT_TRUE(s.ok()) << s.message().toStdString();
                model.erase(it);
            }
        }
        // Empty most of the tree now and then, to exercise merges and root collapse.
        if (round % 10 == 9) {
            while (model.size() > 5) {
                auto it = model.begin();
                std::advance(it, rng() % model.size());
                ASSERT_TRUE(bag->tag(tag)->tree().Remove(
                    reinterpret_cast<const uint8_t*>(it->first.constData()), it->second).ok());
                model.erase(it);
            }
        }
        ASSERT_TRUE(bag->EndUpdate().ok());
        const std::vector<std::pair<QByteArray, uint32_t>> expected(model.begin(), model.end());
        ASSERT_EQ(WalkPairs(bag.get(), tag), expected) << "round " << round;
    }
    ASSERT_TRUE(bag->Flush().ok());
    // The second bag knows only what the bytes hold. It is told the key type before its walk, and
    // its single tag is at index 0.
    auto again = CdxBag::Open(core::NewMemFile(QStringLiteral("t.cdx"), bytes), false);
    ASSERT_TRUE(again.ok()) << again.status().message().toStdString();
    (*again)->tag(0)->SetKeyType(type);
    const std::vector<std::pair<QByteArray, uint32_t>> expected(model.begin(), model.end());
    EXPECT_EQ(WalkPairs(again->get(), 0), expected);
}

TEST(CdxTree, RandomChangesKeepTheCharacterOrder) {
    RunRandomChanges(CdxKeyType::kCharacter, 10, 1, false);
}
// Record numbers from 70000 up do not fit in 16 bits, so the leaves need wider entries than in the
// test before, here together with long keys.
TEST(CdxTree, RandomChangesWithWideRecordNumbers) {
    RunRandomChanges(CdxKeyType::kCharacter, 30, 70000, false);
}
TEST(CdxTree, RandomChangesOnNumericKeysInSharedUse) {
    RunRandomChanges(CdxKeyType::kNumeric, 8, 1, true);
}

TEST(CdxTree, FreedPagesAreReusedByLaterSplits) {
    auto bytes = std::make_shared<QByteArray>();
    auto bag = NewBag(bytes);
    Model model;
    for (uint32_t r = 1; r <= 3000; ++r) {
        // 3000 records over 700 keys: the values 1 to 200 come five times and the others four, so
        // runs of equal keys stand next to each other.
        model.insert({QByteArray::number(r % 700).rightJustified(10, ' '), r});
    }
    const int tag = AddTag(bag.get(), QStringLiteral("T"), CdxKeyType::kCharacter, 10, model);
    ASSERT_TRUE(bag->Flush().ok());
    const qsizetype built = bytes->size();
    // Emptying the tag and filling it again happen in one update, so the inserts must be able to
    // take pages that were freed earlier in the same update.
    ASSERT_TRUE(bag->BeginUpdate().ok());
    for (uint32_t r = 1; r <= 3000; ++r) {
        const QByteArray k = QByteArray::number(r % 700).rightJustified(10, ' ');
        ASSERT_TRUE(bag->tag(tag)->tree().Remove(
            reinterpret_cast<const uint8_t*>(k.constData()), r).ok());
    }
    for (uint32_t r = 1; r <= 3000; ++r) {
        const QByteArray k = QByteArray::number(r % 700).rightJustified(10, ' ');
        ASSERT_TRUE(bag->tag(tag)->tree().Insert(
            reinterpret_cast<const uint8_t*>(k.constData()), r).ok());
    }
    ASSERT_TRUE(bag->EndUpdate().ok());
    ASSERT_TRUE(bag->Flush().ok());
    // Incremental inserts leave fuller trees than a build, but freed pages come back first.
    EXPECT_LT(bytes->size(), built * 2);
    EXPECT_EQ(WalkPairs(bag.get(), tag).size(), 3000u);
}

TEST(CdxTree, IndexDumpReadsWhatTheBagWrote) {
    // The independent reader is given a path, so this bag is written to a real file and not to
    // memory.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("items.cdx"));
    auto file = core::OpenPosixFile(path, core::OpenMode::kCreate);
    ASSERT_TRUE(file.ok());
    auto bag = CdxBag::Create(std::move(*file), false);
    ASSERT_TRUE(bag.ok());
    Model names;
    Model numbers;
    for (uint32_t r = 1; r <= 1500; ++r) {
        // The key has 5 + 4 + 11 = 20 bytes, the tag's length. The number is filled with zeros on
        // the left, so that text order is number order; 500 of the 1000 values come twice.
        names.insert({QByteArray("ITEM ") + QByteArray::number(r * 7 % 1000).rightJustified(4,
                                                                                         '0') +
                          QByteArray(11, ' '),
                      r});
        // The values run from -100.5 to 198.5, five records to each, so negative numbers and
        // fractions must sort and decode correctly too.
        numbers.insert({xbase::CdxNumberKey(double(r % 300) - 100.5), r});
    }
    // The name has 12 letters and is stored in capitals and cut to 10, as the list of tags read
    // back below shows. FindTag accepts the long form and the cut one for the same tag.
    AddTag(bag->get(), QStringLiteral("Ingredientes"), CdxKeyType::kCharacter, 20, names);
    AddTag(bag->get(), QStringLiteral("NUM"), CdxKeyType::kNumeric, 8, numbers);
    ASSERT_TRUE((*bag)->Flush().ok());

    EXPECT_EQ(IndexDump(path, "char"), (QStringList{QStringLiteral("INGREDIENT"),
                                                    QStringLiteral("NUM")}));
    QStringList expected;
    for (const auto& [k, r] : names) {
        // Each line is the key without its padding, a blank and the record number: record 1 has
        // the value 7 and gives "ITEM 0007 1".
        expected << QString::fromLatin1(k.trimmed()) + QLatin1Char(' ') + QString::number(r);
    }
    EXPECT_EQ(IndexDump(path, "char", QStringLiteral("INGREDIENT")), expected);
    QStringList expectedNumbers;
    for (const auto& [k, r] : numbers) {
        const double v =
            xbase::CdxDecodeNumberKey(reinterpret_cast<const uint8_t*>(k.constData()));
        expectedNumbers << QString::number(v) + QLatin1Char(' ') + QString::number(r);
    }
    EXPECT_EQ(IndexDump(path, "num", QStringLiteral("NUM")), expectedNumbers);
    EXPECT_EQ((*bag)->FindTag(u"Ingredientes"), 0);
    EXPECT_EQ((*bag)->FindTag(u"INGREDIENT"), 0);
}

// A bulk build keeps its leaves as page images until they are asked for: seeks, inserts
// that split a leaf and link it to a neighbour never read, removes that empty or merge leaves,
// all before anything is written, and then a build into the same bag over those pages (whose
// kept entries the new leaves take) must leave a file the independent reader walks as the
// model says. The single-leaf case has the root flag in the built image.
TEST(CdxTreeBuild, LeavesNeverReadSinceTheBuildTakeSeeksAndChanges) {
    struct Case {
        const char* name;
        CdxKeyType type;
        const char* dumpType;
        int len;
        int pairs;
        std::function<QByteArray(int)> key;
    };
    const Case cases[] = {
        {"numbers joined", CdxKeyType::kCharacter, "char", 10, 20000,
         [](int k) {
             return QByteArray::number(k * 37 % 5000 + 1).rightJustified(6) +
                    QByteArray::number(k / 5000 % 5 + 1).rightJustified(2) + " 1";
         }},
        {"short codes", CdxKeyType::kCharacter, "char", 5, 9000,
         [](int k) { return ("C" + QByteArray::number(k % 997)).leftJustified(5); }},
        {"names", CdxKeyType::kCharacter, "char", 24, 8000,
         [](int k) { return ("ITEM " + QByteArray::number(k % 4001)).leftJustified(24); }},
        {"numbers", CdxKeyType::kNumeric, "num", 8, 12000,
         [](int k) { return xbase::CdxNumberKey(double(k % 3000) * 0.5); }},
        {"one leaf", CdxKeyType::kCharacter, "char", 10, 12,
         [](int k) { return QByteArray::number(k * 7).leftJustified(10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.cdx"));
        auto file = core::OpenPosixFile(path, core::OpenMode::kCreate);
        ASSERT_TRUE(file.ok());
        auto created = CdxBag::Create(std::move(*file), false);
        ASSERT_TRUE(created.ok());
        CdxBag* bag = created->get();
        Model model;
        // Record k + 1 belongs to key(k), so the seeks can work out a key that must be present
        // from k alone.
        for (int k = 0; k < c.pairs; ++k) model.insert({c.key(k), uint32_t(k + 1)});
        const int tag = AddTag(bag, QStringLiteral("T"), c.type, c.len, model);
        ASSERT_GE(tag, 0);
        bag->tag(tag)->SetKeyType(c.type);

        // Seeks into leaves here and there, before any is read.
        CdxOrder order(bag, bag->tag(tag));
        // The step spreads at most seven seeks over all the keys: 20000 pairs give a step of 2858
        // and seven seeks, 12 pairs give a step of 2 and six.
        for (int k = 0; k < c.pairs; k += c.pairs / 7 + 1) {
            CdxCursor cur;
            bool found = false;
            ASSERT_TRUE(order.Seek(&cur, c.key(k), false, &found).ok());
            EXPECT_TRUE(found) << k;
        }
        // Inserts: many into the middle (splits beside a neighbour not read yet), some past
        // the last pair; removes: a run of neighbouring pairs elsewhere (emptied and merged
        // leaves), and the very first pairs.
        ASSERT_TRUE(bag->BeginUpdate().ok());
        auto& tree = bag->tag(tag)->tree();
        uint32_t next = uint32_t(c.pairs) + 1;
        // Four inserts in five repeat this one key with rising record numbers, so 320 pairs gather
        // at one place in the tree and split its leaf again and again.
        const QByteArray middle = std::next(model.begin(), ptrdiff_t(model.size() / 3))->first;
        for (int i = 0; i < 400; ++i) {
            // The other 80 go past every built key: 9999 is above the largest number, 2999 * 0.5 =
            // 1499.5, and 'z' sorts after the digits and capitals the text keys are made of.
            const QByteArray k = i % 5 != 4 ? middle
                                 : c.type == CdxKeyType::kNumeric ? xbase::CdxNumberKey(9999)
                                                                  : QByteArray(c.len, 'z');
            ASSERT_TRUE(tree.Insert(reinterpret_cast<const uint8_t*>(k.constData()), next).ok());
            model.insert({k, next++});
        }
        // The place is worked out after the inserts, and the loop also stops at the end of the
        // model. The one-leaf case has 12 + 400 = 412 pairs by now, so it starts at 274 and
        // removes the last 138.
        auto doomed = std::next(model.begin(), ptrdiff_t(model.size() * 2 / 3));
        for (int i = 0; i < 600 && doomed != model.end(); ++i) {
            ASSERT_TRUE(tree.Remove(reinterpret_cast<const uint8_t*>(doomed->first.constData()),
                                    doomed->second)
                            .ok());
            // The key is read through the iterator, so the tree's Remove comes first; erase then
            // gives the next pair in order, which keeps the removals next to each other.
            doomed = model.erase(doomed);
        }
        for (int i = 0; i < 3 && !model.empty(); ++i) {
            ASSERT_TRUE(tree.Remove(
                                reinterpret_cast<const uint8_t*>(model.begin()->first.constData()),
                                model.begin()->second)
                            .ok());
            model.erase(model.begin());
        }
        ASSERT_TRUE(bag->EndUpdate().ok());
        const std::vector<std::pair<QByteArray, uint32_t>> expected(model.begin(), model.end());
        EXPECT_EQ(WalkPairs(bag, tag), expected);
        ASSERT_TRUE(bag->Flush().ok());

        // Writes the model as the reader prints it. Character keys lose just their blanks at the
        // end: those in front belong to the joined numbers and are printed.
        auto dumped = [&](const Model& m) {
            QStringList lines;
            for (const auto& [k, r] : m) {
                const QString shown =
                    c.type == CdxKeyType::kNumeric
                        ? QString::number(xbase::CdxDecodeNumberKey(
                              reinterpret_cast<const uint8_t*>(k.constData())))
                        : QString::fromLatin1(k).remove(QRegularExpression(
                              QStringLiteral(" +$")));
                lines << shown + QLatin1Char(' ') + QString::number(r);
            }
            return lines;
        };
        EXPECT_EQ(IndexDump(path, c.dumpType, QStringLiteral("T")), dumped(model));

        // A build again over the same pages: the new leaves take the entries of the pages
        // just read, changed and written, and must show none of what they held.
        Model again;
        // Half as many pairs, with the odd-numbered keys and other record numbers than before, so
        // an entry left over from the first tree would show in the walk or in the dump.
        for (int k = 0; k < c.pairs; k += 2) again.insert({c.key(k + 1), uint32_t(k + 7)});
        std::vector<std::pair<CdxTagSpec, CdxKeyList>> tags;
        tags.emplace_back(CdxTagSpec{QStringLiteral("T"), QStringLiteral("KEY"), QString(),
                                     c.type, c.len, false},
                          Entries(again, c.len));
        ASSERT_TRUE(bag->Rebuild(tags).ok());
        // The tag is asked for again by its index and told its key type again; the tree reference
        // taken before the rebuild is not used any more.
        bag->tag(0)->SetKeyType(c.type);
        const std::vector<std::pair<QByteArray, uint32_t>> rebuilt(again.begin(), again.end());
        EXPECT_EQ(WalkPairs(bag, 0), rebuilt);
        ASSERT_TRUE(bag->Flush().ok());
        EXPECT_EQ(IndexDump(path, c.dumpType, QStringLiteral("T")), dumped(again));
    }
}

}  // namespace
