/*
 * Finds the menus that use a recipe in two passes, first collecting menu numbers from the detail
 * lines, then turning them into names through the master's index. The resulting list decides how
 * the delete question is worded.
 */
#include "recipes/core/recipe_uses.h"

#include <set>

#include "data/schema.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/number_text.h"

namespace {

constexpr qsizetype kNamedMenus = 5;

}  // namespace

QStringList MenusServingRecipe(qint64 recipe) {
    xbase::DbServer details;
    if (!details.Open(TableFile(ProgramTable::kMenuDetail), xbase::DbServer::Share::kShared, true)
             .ok()) {
        return {};
    }
    // No tag leads with the dish key: one walk through the lines.
    std::set<qint64> menus;
    for (bool more = details.GoTop(); more && !details.Eof(); more = details.Skip()) {
        if (qint64(details.FieldGet(menu_line_field::kClave.position).number()) == recipe) {
            // The set keeps one entry for a menu that serves the recipe on several lines.
            menus.insert(qint64(details.FieldGet(menu_line_field::kNumero.position).number()));
        }
    }
    if (menus.empty()) return {};
    xbase::DbServer master;
    const bool named =
        master.Open(TableFile(ProgramTable::kMenuMaster), xbase::DbServer::Share::kShared, true)
            .ok() &&
        master.SetOrder(QStringLiteral("Principal")).ok();
    QStringList names;
    for (qint64 menu : menus) {
        QString name;
        // The key is the number in width 6 followed by a zero in width 2, so menu 42 seeks "    42
        // 0".
        const QString key = xbase::FormatNumber(double(menu), 6, 0) + xbase::FormatNumber(0, 2, 0);
        if (named && master.Seek(xbase::Value(key)))
            name = master.FieldGet(menu_master_field::kNombre.position).string().trimmed();
        names << (name.isEmpty() ? QString::number(menu) : name);
    }
    names.sort(Qt::CaseInsensitive);
    // Two menus may share a name, so the list can be shorter than the set of numbers.
    names.removeDuplicates();
    return names;
}

QString DeleteRecipeQuestion(const QString& name, const QStringList& menus) {
    if (menus.isEmpty()) {
        return QStringLiteral(u"¿Desea Borrar la Receta") + QStringLiteral("\r\n") + name +
               QLatin1Char('?');
    }
    QString listed = menus.mid(0, kNamedMenus).join(QStringLiteral(", "));
    // With seven menus, five are listed and " y 2 más" follows.
    if (menus.size() > kNamedMenus) {
        listed += QStringLiteral(u" y %1 más").arg(menus.size() - kNamedMenus);
    }
    // Only the bracketed sentence goes through arg(), so a "%1" inside the recipe's name stays as
    // typed.
    return name + QStringLiteral("\r\n") +
           (menus.size() == 1 ? QStringLiteral(u"La receta se usa en el menú %1; ¿desea borrarla?")
                              : QStringLiteral(u"La receta se usa en los menús %1; ¿desea borrarla?"))
               .arg(listed);
}
