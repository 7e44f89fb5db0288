/*
 * Checks typed amounts and units without changing anything: the caller gets Ok, the list's
 * spelling or a worded refusal, and keeps the old value itself.
 */
#include "data/amount_rules.h"


#include "data/lookup_lists.h"

core::Status CheckAmount(double value, const QString& what) {
    if (!(value < 0)) return core::Status::Ok();
    // Twelve significant digits hide binary rounding: -0.30000000000000004 is shown as -0.3.
    return core::Status::Worded(
        core::Status::Code::kInvalidArgument,
        QStringLiteral(u"«%1» no acepta números negativos (%2): escriba cero o una cantidad "
                       u"mayor. Se conserva el valor que tenía.")
            .arg(what, QString::number(value, 'g', 12)));
}

core::Result<QString> UnitOfList(const QString& text) {
    const QString unit = text.trimmed();
    for (const QString& known : GUNIDADES) {
        // The list's entry is returned, not the typed text, so stored units keep one spelling.
        if (known.compare(unit, Qt::CaseInsensitive) == 0) return known;
    }
    return core::Status::Worded(
        core::Status::Code::kInvalidArgument,
        QStringLiteral(u"«%1» no es una unidad de la lista; elija una de estas: %2. Se "
                       u"conserva la unidad que tenía.")
            .arg(unit, GUNIDADES.join(QStringLiteral(", "))));
}
