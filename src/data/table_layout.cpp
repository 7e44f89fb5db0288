/*
 * Answers questions about a table layout by walking its fields, and makes renamed copies that
 * leave the original alone.
 */
#include "data/table_layout.h"

// Fields 10, 1 and 8 wide give 1 + 10 + 1 + 8 = 20.
int TableLayout::recordLength() const {
    int length = 1;  // deletion flag
    for (const FieldDef& f : fields) length += f.width;
    return length;
}

bool TableLayout::hasMemo() const {
    for (const FieldDef& f : fields) {
        if (f.type == 'M') return true;
    }
    return false;
}

int TableLayout::fieldIndex(const QString& name) const {
    for (int i = 0; i < fieldCount(); ++i) {
        if (fields[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

TableLayout TableLayout::renamed(const QString& name) const {
    TableLayout copy = *this;
    copy.fileName = name;
    copy.alias = name;
    return copy;
}
