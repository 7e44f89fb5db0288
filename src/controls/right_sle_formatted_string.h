#pragma once

#include <QString>

#include "platform/xbase/user_locale.h"

// The formatted string of a picture edit: the picture, its template, the type and the rules
// for which positions accept which characters, with the buffer operations the edit's typing
// uses. RIGHTSLE makes its own: deleting a selection in a right-aligned number closes the
// gap from the left and keeps the decimal separator, and a picture with "$" shows the
// locale's currency symbol in the locale's position. It holds no widget: the locale's
// symbols are handed in (an empty currency symbol leaves "$" as it is) and the text to
// work on is passed to each operation.
class RIGHTSLEFORMATTEDSTRING {
public:
    // `type`: N, C, D or L. A date picture without a template takes the date format's.
    RIGHTSLEFORMATTEDSTRING(const QString& picture, char type, int overWrite,
                            const QString& defaultTemplate, int scrollMode,
                            const xbase::UserLocale& symbols);

    const QString& Picture() const { return m_picture; }
    // Assigning a picture with "$" rewrites it once for the locale's currency (and the edit's
    // field specification with it).
    void SetPicture(const QString& picture);
    const QString& Template() const { return m_template; }
    int ITEMPLLEN() const { return int(m_template.size()); }
    char Type() const { return m_type; }
    void SetType(char type) { m_type = type; }

    // The text the edit shows when it holds no value.
    QString EMPTYVALUE() const;
    static bool ISTEMPLATECHAR(QChar c);

    // Positions count from 0.
    bool IsEditPos(int pos) const;
    int PrevEditPos(int pos) const;  // last input position before `pos` (0 when none)
    int NextEditPos(int pos) const;  // first input position at or after `pos` (-1 when none)
    // Whether `c` may stand at input position `pos`, and in which form (upper case for "!").
    bool Accepts(QChar c, int pos, QChar* shown) const;

    // The text `buffer` without the selection [start, end), and the caret in the gap the
    // selection left: in the integer part of a number the digits right of it stay where they
    // are (the number closes up from the left), in the fraction those left of it stay, and a
    // selection across the separator leaves the caret in front of it.
    struct Deleted {
        QString text;
        int caret = 0;
    };
    Deleted DELETESELECTION(const QString& buffer, int start, int end) const;

private:
    void DeleteChar(QString& buffer, int pos, bool integerSide) const;
    int PrevEditPosStrict(int pos) const;  // -1 when none
    void RewriteCurrency();

    xbase::UserLocale m_symbols;
    QString m_picture;
    QString m_template;
    QString m_defaultTemplate;
    char m_type;
    int m_overWrite;
    int m_scrollMode;
};
