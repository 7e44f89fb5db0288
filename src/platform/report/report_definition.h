#pragma once

#include <map>
#include <vector>

#include <QByteArray>
#include <QMarginsF>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include "platform/core/status.h"

// What a report file describes: its data sources, filters, variables, groups and bands. The
// file is JSON (format "talvenora-report", version 1; see README.md). A definition only
// describes: the only things in it that are ever evaluated are read-only expressions.
namespace report {

enum class Align { kLeft, kCenter, kRight };

struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9;  // points
    bool bold = false;
    bool italic = false;
};

// One thing drawn in a band. Geometry in millimetres from the band's top-left corner.
struct Item {
    enum class Kind { kText, kField, kLine, kBox };
    Kind kind = Kind::kText;
    QRectF rect;
    QString text;        // kText
    QString expression;  // kField
    QString picture;     // kField: the Transform picture ("" = default form)
    // kField aggregates over the detail rows since `reset`: "", "sum", "count", "avg",
    // "min", "max". `reset` is "report", "page" or "group:NAME".
    QString aggregate;
    QString reset = QStringLiteral("report");
    QString font;  // key into Definition::fonts ("" = "normal")
    Align align = Align::kLeft;
    bool wrap = false;
    // A wrapped text that needs more room than its height makes the item, and its band,
    // taller (a recipe step of any length prints whole).
    bool grow = false;
    double lineWidth = 0.25;  // kLine, kBox (mm)
};

struct Band {
    double height = 0;    // mm; a band of height 0 prints nothing
    QString printWhen;    // optional logical expression
    std::vector<Item> items;
    bool isEmpty() const { return height <= 0; }
};

struct Group {
    QString name;
    QString expression;
    Band header;
    Band footer;
};

// A table the report reads. The first source drives the report; a source with a
// `relation` is positioned from its parent for each parent record: "lookup" seeks the
// first match (one record, or none), "scan" visits every record whose key matches (one
// report row each). An "outer" source is a lookup of the first source whose records that no
// row looked up (those that pass its `filter`) print too, each as a row of its own with the
// first source at end of file, placed among the rows by its key (the key of its order,
// compared with the relation of each row).
struct Source {
    QString alias;
    QString table;  // file name, found in the report's folder without regard to case
    QString index;  // bag file ("" = the table's own)
    QString order;  // tag name ("" = the bag's first tag, as tables open)
    QString parent;
    QString relation;  // key expression evaluated on the parent
    bool scan = false;
    bool outer = false;
    QString filter;  // outer: the records that print on their own
};

struct VariableDef {
    QString name;
    QString init;    // expression evaluated at the start (and at each reset)
    QString update;  // expression evaluated for each detail row
    QString reset = QStringLiteral("report");
};

struct Definition {
    int version = 1;
    QString title;
    QPageSize::PageSizeId paper = QPageSize::Letter;
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10};  // mm
    std::map<QString, FontSpec> fonts;  // always has "normal"
    std::vector<Source> sources;
    std::vector<VariableDef> variables;
    std::map<int, QString> filters;  // level -> expression
    std::vector<Group> groups;
    Band titleBand;  // printed once, at the top of the first page
    Band pageHeader;
    Band detail;
    Band summary;
    Band pageFooter;
    // Text export: "" lays items out by position; "," (or another text) joins the band's
    // values with it, one line per band, as CSV tools expect.
    QString textSeparator;
    bool textQuote = false;  // quote text values in a separated export
    // The export's characters: Windows-1252 (what older tools read), or UTF-8 opened by a
    // byte order mark, which spreadsheets need to tell UTF-8 from the system's code page.
    enum class TextEncoding { kWindows1252, kUtf8 };
    TextEncoding textEncoding = TextEncoding::kWindows1252;
};

// Parses the text of a report file. Errors name `fileName` and the fault.
core::Result<Definition> ParseDefinition(const QByteArray& json, const QString& fileName);

// Reads and parses the report file at `path` (each part found without regard to case).
core::Result<Definition> LoadDefinition(const QString& path);

}  // namespace report
