// Compound index bags: the input's first part is a CDX file, opened in memory; every tag is
// walked both ways, counted and sought, then keys from the second part are written and
// removed, and the bag is rebuilt. Any status will do; a crash, a hang or a sanitizer report
// is a fault.
#include <memory>

#include "fuzz_support.h"
#include "platform/core/file.h"
#include "platform/xbase/cdx_bag.h"
#include "platform/xbase/cdx_order.h"

using xbase::CdxBag;
using xbase::CdxCursor;
using xbase::CdxOrder;

namespace {

// Walks the order to its end (or the first fault) in one direction.
void Walk(CdxOrder& order, bool forward) {
    CdxCursor c;
    core::Status s = forward ? order.Top(&c) : order.Bottom(&c);
    while (s.ok() && c.valid) s = forward ? order.Next(&c) : order.Prev(&c);
}

QByteArray KeyFrom(const QByteArray& material, int index, int keyLength) {
    QByteArray key = material.mid(qsizetype(index) * 7, keyLength);
    key.resize(keyLength, ' ');
    return key;
}

void Exercise(CdxBag& bag, const QByteArray& material) {
    for (int t = 0; t < bag.tagCount(); ++t) {
        CdxOrder order(&bag, bag.tag(t));
        Walk(order, true);
        Walk(order, false);
        (void)order.KeyCount();
        CdxCursor c;
        bool found = false;
        for (int i = 0; i < 3; ++i) {
            (void)order.Seek(&c, KeyFrom(material, i, bag.tag(t)->keyLength()), i == 1, &found);
        }
    }
    if (!bag.BeginUpdate().ok()) return;
    for (int t = 0; t < bag.tagCount(); ++t) {
        xbase::CdxTree& tree = bag.tag(t)->tree();
        const int length = bag.tag(t)->keyLength();
        core::Status s = core::Status::Ok();
        for (int i = 0; s.ok() && i < 40; ++i) {
            const QByteArray key = KeyFrom(material, i, length);
            s = tree.Insert(reinterpret_cast<const uint8_t*>(key.constData()), uint32_t(i + 1));
        }
        for (int i = 0; s.ok() && i < 40; i += 2) {
            const QByteArray key = KeyFrom(material, i, length);
            s = tree.Remove(reinterpret_cast<const uint8_t*>(key.constData()), uint32_t(i + 1));
        }
        if (!s.ok() && !s.IsNotFound()) {
            bag.AbortUpdate();
            return;
        }
    }
    (void)bag.EndUpdate();
    for (int t = 0; t < bag.tagCount(); ++t) {
        CdxOrder order(&bag, bag.tag(t));
        Walk(order, true);
    }
}

void Rebuild(CdxBag& bag, const QByteArray& material) {
    std::vector<std::pair<xbase::CdxTagSpec, xbase::CdxKeyList>> tags;
    for (int t = 0; t < bag.tagCount(); ++t) {
        xbase::CdxTag* tag = bag.tag(t);
        xbase::CdxTagSpec spec{tag->name(),      tag->keyExpr(),  tag->forExpr(),
                               tag->keyType(),   tag->keyLength(), tag->descending()};
        xbase::CdxKeyList keys;
        keys.keyLength = tag->keyLength();
        for (int i = 0; i < 30; ++i) keys.Add(KeyFrom(material, i, keys.keyLength), uint32_t(i + 1));
        keys.Sort();
        tags.emplace_back(std::move(spec), std::move(keys));
    }
    if (!bag.Rebuild(tags).ok()) return;
    for (int t = 0; t < bag.tagCount(); ++t) {
        CdxOrder order(&bag, bag.tag(t));
        Walk(order, true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = fuzz::Split(fuzz::Bytes(data, size), 2);
    const QByteArray material = parts[1].isEmpty() ? QByteArray("CATARATA  año 001") : parts[1];
    for (bool shared : {false, true}) {
        auto bytes = std::make_shared<QByteArray>(parts[0]);
        auto bag = CdxBag::Open(core::NewMemFile(QStringLiteral("t.cdx"), bytes), shared);
        if (!bag) return 0;
        Exercise(**bag, material);
        if (!shared) Rebuild(**bag, material);
    }
    return 0;
}
