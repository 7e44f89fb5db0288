#pragma once

#include <vector>

#include <QString>

// The layout of one table as the program creates it: its file name (the driver adds ".DBF"),
// the alias it is opened under while it is built, the fields in order and the index tags in
// the order they are created in the table's bag. Pure data; the builders and the start-up
// checks read it, and so do the windows' tests.

// One field as created: type letter C, N, L, D or M; width and decimals as the table file
// stores them (L is 1 wide, D 8, M 10).
struct FieldDef {
    QString name;
    char type = 'C';
    int width = 0;
    int decimals = 0;

    bool operator==(const FieldDef&) const = default;
};

// One index tag: its name and key expression, exactly as written into the bag. Tags are
// never unique and always ascending.
struct TagDef {
    QString name;
    QString key;

    bool operator==(const TagDef&) const = default;
};

struct TableLayout {
    QString fileName;  // name as created, without ".DBF" ("MenuMaster", "TLSAMSEMANA")
    QString alias;     // work-area alias while the builder holds it
    std::vector<FieldDef> fields;
    std::vector<TagDef> tags;  // empty: the table has no bag

    int fieldCount() const { return int(fields.size()); }
    // Bytes per record in the table file: the deletion flag plus every field's width.
    int recordLength() const;
    bool hasMemo() const;
    // 0-based position of the field `name` (compared without regard to case), or -1.
    int fieldIndex(const QString& name) const;
    // The same layout under another file name and alias ("SemanaIngs" from "MenuIngs").
    TableLayout renamed(const QString& name) const;
};
