#pragma once

// Reading the USDA SR28 CSV extract (foods.csv, weights.csv) and the tab-separated mapping
// tables that sit beside the catalogue tool. Header-only, like the other tools' helpers.

#include <map>
#include <optional>
#include <vector>

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include "platform/core/status.h"

namespace catalogue {

// foods.csv columns of the 34 nutrients of the ingredient block, in block order (energy in
// kcal; vitamin A as retinol from the RAE column and in IU; folic acid from total folate).
inline constexpr const char* kSrNutrientColumns[] = {
    "ENERC_KCAL_208", "WATER_255",    "PROCNT_203",  "FAT_204",    "FASAT_606",
    "FAMS_645",       "FAPU_646",     "CHOLE_601",   "CHOCDF_205", "SUGAR_269",
    "FIBTG_291",      "STARCH_209",   "VITA_RAE_320", "VITA_IU_318", "THIA_404",
    "RIBF_405",       "VITB6A_415",   "VITB12_418",  "VITC_401",   "FOL_417",
    "PANTAC_410",     "NIA_406",      "TOCPHA_323",  "CA_301",     "CU_312",
    "FE_303",         "K_306",        "MG_304",      "MN_315",     "NA_307",
    "P_305",          "SE_317",       "ZN_309",      "ALC_221"};

// One food of foods.csv. Codes stay text so that leading zeros survive.
struct SrFood {
    QString ndb;        // "01001"
    QString group;      // "0100"
    QString longDesc;   // "Butter, salted"
    std::optional<double> refusePct;
    std::map<QString, QString> cells;  // nutrient column -> text ("" where SR has no value)

    // The value of a nutrient column, nullopt for an empty cell.
    std::optional<double> Value(const QString& column) const {
        const auto it = cells.find(column);
        if (it == cells.end() || it->second.isEmpty()) return std::nullopt;
        return it->second.toDouble();
    }
    double ValueOr0(const char* column) const {
        return Value(QString::fromLatin1(column)).value_or(0.0);
    }
};

// One household measure of weights.csv: `amount` × `desc` weighs `grams`.
struct SrMeasure {
    int seq = 0;
    double amount = 0;
    QString desc;
    double grams = 0;
};

// Splits one RFC 4180 line; the extract has no line breaks inside fields.
inline QStringList SplitCsvLine(const QString& line) {
    QStringList out;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted && c == QLatin1Char('"')) {
            if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else {
                quoted = false;
            }
        } else if (quoted) {
            field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            out.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    out.push_back(field);
    return out;
}

// The rows of a CSV file as column -> text, header first. An unreadable file or a row
// with another number of cells than the header is an error naming file and line.
inline core::Result<std::vector<std::map<QString, QString>>> ReadCsv(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return core::Status::IoError(QStringLiteral("cannot read %1").arg(path));
    }
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    const QStringList header = SplitCsvLine(in.readLine());
    std::vector<std::map<QString, QString>> rows;
    int lineNo = 1;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.isEmpty()) continue;
        const QStringList cells = SplitCsvLine(line);
        if (cells.size() != header.size()) {
            return core::Status::Corruption(
                QStringLiteral("%1, line %2: %3 cells where the header has %4")
                    .arg(path)
                    .arg(lineNo)
                    .arg(cells.size())
                    .arg(header.size()));
        }
        std::map<QString, QString> row;
        for (qsizetype i = 0; i < header.size(); ++i) row[header[i]] = cells[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

// foods.csv in file order (ascending NDB numbers).
inline core::Result<std::vector<SrFood>> ReadFoods(const QString& path) {
    auto rows = ReadCsv(path);
    if (!rows.ok()) return rows.status();
    std::vector<SrFood> foods;
    foods.reserve(rows->size());
    for (auto& row : *rows) {
        SrFood food;
        food.ndb = row[QStringLiteral("ndb_no")];
        food.group = row[QStringLiteral("fdgrp_cd")];
        food.longDesc = row[QStringLiteral("long_desc")].simplified();
        const QString refuse = row[QStringLiteral("refuse_pct")];
        if (!refuse.isEmpty()) food.refusePct = refuse.toDouble();
        food.cells = std::move(row);
        foods.push_back(std::move(food));
    }
    return foods;
}

// weights.csv by NDB number, each food's measures in SR's sequence.
inline core::Result<std::map<QString, std::vector<SrMeasure>>> ReadMeasures(const QString& path) {
    auto rows = ReadCsv(path);
    if (!rows.ok()) return rows.status();
    std::map<QString, std::vector<SrMeasure>> out;
    for (auto& row : *rows) {
        SrMeasure m;
        m.seq = row[QStringLiteral("seq")].toInt();
        m.amount = row[QStringLiteral("amount")].toDouble();
        m.desc = row[QStringLiteral("msre_desc")].simplified();
        m.grams = row[QStringLiteral("gm_wgt")].toDouble();
        if (m.amount > 0 && m.grams > 0) out[row[QStringLiteral("ndb_no")]].push_back(m);
    }
    return out;
}

// A tab-separated table: one row per line, cells split at tabs; empty lines and lines that
// start with '#' are comments.
inline core::Result<std::vector<QStringList>> ReadTable(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return core::Status::IoError(QStringLiteral("cannot read %1").arg(path));
    }
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    std::vector<QStringList> rows;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        rows.push_back(line.split(QLatin1Char('\t')));
    }
    return rows;
}

}  // namespace catalogue
