#include "menus/week/core/week_export.h"

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include <QDir>

#include "data/lock_rule.h"
#include "data/lookup_lists.h"
#include "data/schema_fields.h"
#include "platform/core/trailing_blanks.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/server_guards.h"

namespace {

using xbase::DbServer;
using xbase::Value;

using RowKey = std::pair<int, int>;  // meal, dish position

// The week's day records: {day, menu} in day order; days without a menu left out.
std::vector<std::pair<int, int>> WeekMenus(DbServer& days, qint64 week) {
    std::vector<std::pair<int, int>> menus;
    if (!days.SetOrder(QStringLiteral("NUMERO")).ok()) return menus;
    xbase::ReadPass pass(days);
    if (!days.Seek(Value(WeekDayKey(week)))) return menus;
    while (!days.Eof() &&
           qint64(days.FieldGet(day_menu_field::kSemana.position).number()) == week) {
        const int day = int(days.FieldGet(day_menu_field::kDia.position).number());
        const int menu = int(days.FieldGet(day_menu_field::kMenu.position).number());
        if (menu != 0 && day >= 1 && day <= kWeekDays) menus.emplace_back(day, menu);
        if (!days.Skip()) break;
    }
    return menus;
}

// Writes the meal, position and every day pair of `row` on the current record, locked.
core::Status WriteRow(DbServer& table, qint64 week, const WeekExportRow& row) {
    namespace w = week_export_field;
    core::Status st = table.FieldPut(w::kSemana.position, Value(week));
    if (st.ok()) st = table.FieldPut(w::kTiempo.position, Value(row.meal));
    if (st.ok()) st = table.FieldPut(w::kOrden.position, Value(row.order));
    for (int day = 1; st.ok() && day <= kWeekDays; ++day) {
        const WeekDish& dish = row.days[size_t(day - 1)];
        const w::DayPair& fields = w::kDays[size_t(day - 1)];
        st = table.FieldPut(fields.numero.position, Value(dish.key));
        if (st.ok()) st = table.FieldPut(fields.platillo.position, Value(dish.name));
    }
    if (st.ok()) st = table.Commit();
    return st;
}

}  // namespace

DishNamer DishNamesFromPickList() {
    // The first row of a key wins, as a walk of the list from its top finds it.
    auto names = std::make_shared<std::unordered_map<qint64, QString>>();
    for (const IngredientRow& row : GINGREDIENTES) names->try_emplace(row.key, row.name);
    return [names](qint64 key) {
        const auto it = names->find(key);
        if (it == names->end()) return QStringLiteral("No Encontrado");
        return core::WithoutTrailingBlanks(it->second);
    };
}

std::vector<WeekExportRow> LayOutWeek(DbServer& days, DbServer& details, qint64 week,
                                      const DishNamer& nameOf) {
    std::map<RowKey, WeekExportRow> rows;
    const auto menus = WeekMenus(days, week);
    if (!details.SetOrder(QStringLiteral("Principal")).ok()) return {};
    xbase::ReadPass pass(details);
    for (const auto& [day, menu] : menus) {
        if (!details.Seek(Value(QStringLiteral("%1").arg(menu, 6)), true)) continue;
        while (!details.Eof() &&
               int(details.FieldGet(menu_line_field::kNumero.position).number()) == menu) {
            const RowKey key{int(details.FieldGet(menu_line_field::kComida.position).number()),
                             int(details.FieldGet(menu_line_field::kOrden.position).number())};
            WeekExportRow& row = rows[key];
            row.meal = key.first;
            row.order = key.second;
            const qint64 dish = qint64(details.FieldGet(menu_line_field::kClave.position).number());
            row.days[size_t(day - 1)] = {dish, nameOf(dish)};
            if (!details.Skip()) break;
        }
    }
    std::vector<WeekExportRow> laidOut;
    laidOut.reserve(rows.size());
    for (auto& [key, row] : rows) laidOut.push_back(std::move(row));
    return laidOut;
}

core::Status StoreWeekLayout(DbServer& table, qint64 week, const std::vector<WeekExportRow>& rows) {
    core::Status st = table.SetOrder(QStringLiteral("PRINCIPAL"));
    if (!st.ok()) return st;
    // The week's stored rows by their meal and position; a second row of the same place (left
    // by a writer that stopped halfway) goes with the others no longer laid out.
    std::map<RowKey, int64_t> stored;
    std::vector<int64_t> stale;
    if (table.Seek(Value(WeekDayKey(week)))) {
        while (!table.Eof() &&
               qint64(table.FieldGet(week_export_field::kSemana.position).number()) == week) {
            const RowKey key{int(table.FieldGet(week_export_field::kTiempo.position).number()),
                             int(table.FieldGet(week_export_field::kOrden.position).number())};
            if (!stored.try_emplace(key, table.RecNo()).second) stale.push_back(table.RecNo());
            // A failed step is a fault of the file (the server keeps it in LastError, which
            // also remembers older faults, so only this step's answer tells).
            if (!table.Skip()) return table.LastError();
        }
    }

    for (const WeekExportRow& row : rows) {
        const auto it = stored.find({row.meal, row.order});
        if (it != stored.end()) {
            (void)table.GoTo(it->second);
            stored.erase(it);
            std::optional<xbase::RecordLock> lock;
            if (st = LockRecordWithRetry(table, lock); !st.ok()) return st;
            st = lock->Release(WriteRow(table, week, row));
        } else {
            st = table.Append();
            if (st.ok()) st = WriteRow(table, week, row);
            const core::Status unlocked = table.Unlock();
            if (st.ok()) st = unlocked;
        }
        if (!st.ok()) return st;
    }
    for (const auto& [key, recNo] : stored) stale.push_back(recNo);
    for (const int64_t recNo : stale) {
        (void)table.GoTo(recNo);
        std::optional<xbase::RecordLock> lock;
        if (st = LockRecordWithRetry(table, lock); !st.ok()) return st;
        st = lock->Release(table.Delete());
        if (!st.ok()) return st;
    }
    return core::Status::Ok();
}

QString WeekExportFileName(const QString& weekName, qint64 week) {
    QString name = weekName.trimmed();
    if (name.isEmpty()) name = QStringLiteral("Semana%1").arg(week);
    static const QString kReserved = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name) {
        if (c.category() == QChar::Other_Control || kReserved.contains(c)) c = QLatin1Char('_');
    }
    // "." and ".." name folders, not files; any name of dots only is kept out of that game.
    bool dotsOnly = true;
    for (const QChar c : name) dotsOnly = dotsOnly && c == QLatin1Char('.');
    if (dotsOnly) name = QStringLiteral("_");
    return name + QStringLiteral(".csv");
}

QString WeekExportPath(const QString& documents, const QString& weekName, qint64 week) {
    const QString folder = documents.isEmpty() ? QDir::homePath() : documents;
    return QDir(folder).filePath(WeekExportFileName(weekName, week));
}
