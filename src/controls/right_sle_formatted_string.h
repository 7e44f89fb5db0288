#pragma once

#include <QString>

class RIGHTSLE;

// The formatted string of a picture edit: the picture, its template, the type and the rules
// for which positions accept which characters, with the buffer operations the edit's typing
// uses. RIGHTSLE makes its own: deleting a selection in a right-aligned number closes the
// gap from the left and keeps the decimal separator, and a picture with "$" shows the
// locale's currency symbol in the locale's position.
class RIGHTSLEFORMATTEDSTRING {
public:
    // `type`: N, C, D or L. A date picture without a template takes the date format's.
    RIGHTSLEFORMATTEDSTRING(RIGHTSLE* edit, const QString& picture, char type, int overWrite,
                            const QString& defaultTemplate, int scrollMode);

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

    // Works on the edit's current text: deletes the selection [start, end) and writes the
    // result back to the edit.
    void DELETESELECTION(int start, int end);
    // Puts the selection on the clipboard and deletes it.
    void Cut(int start, int end);

private:
    void DeleteChar(QString& buffer, int pos, bool integerSide) const;
    int PrevEditPosStrict(int pos) const;  // -1 when none
    void RewriteCurrency();

    RIGHTSLE* m_edit;
    QString m_picture;
    QString m_template;
    QString m_defaultTemplate;
    char m_type;
    int m_overWrite;
    int m_scrollMode;
};
