/*
 * Turns a laid-out report into plain text, one line per page heading and one per item, in the
 * order in which the model stores them.
 */
#include "platform/report/page_model.h"

namespace report {

QString PageModel::ToText() const {
    QString out;
    for (size_t p = 0; p < pages.size(); ++p) {
        out += QStringLiteral("page %1\n").arg(p + 1);
        for (const DrawItem& it : pages[p].items) {
            // Position, then size, each with one decimal: a rectangle at 10,20 that is 50 wide and
            // 4.5 high gives "10.0,20.0 50.0x4.5".
            const QString geom = QStringLiteral("%1,%2 %3x%4")
                                     .arg(it.rect.x(), 0, 'f', 1)
                                     .arg(it.rect.y(), 0, 'f', 1)
                                     .arg(it.rect.width(), 0, 'f', 1)
                                     .arg(it.rect.height(), 0, 'f', 1);
            switch (it.kind) {
                case DrawItem::Kind::kText:
                    // Both values go into one arg() call, which fills the markers in a single
                    // pass, so a "%1" inside the item's own text is left as it is.
                    out += QStringLiteral("  text %1 [%2]\n").arg(geom, it.text);
                    break;
                case DrawItem::Kind::kLine:
                    out += QStringLiteral("  line %1\n").arg(geom);
                    break;
                case DrawItem::Kind::kBox:
                    out += QStringLiteral("  box %1\n").arg(geom);
                    break;
            }
        }
    }
    return out;
}

}  // namespace report
