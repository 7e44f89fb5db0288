#include "controls/right_sle_formatted_string.h"

#include "platform/xbase/picture.h"
#include "platform/xbase/runtime_settings.h"

namespace {

// A date picture without a template edits the date format's digits.
QString DateTemplate() {
    QString t = xbase::DateFormat().toLower();
    for (QChar& c : t) {
        if (c == u'd' || c == u'm' || c == u'y') c = u'9';
    }
    return t;
}

}  // namespace

RIGHTSLEFORMATTEDSTRING::RIGHTSLEFORMATTEDSTRING(const QString& picture, char type,
                                                 int overWrite, const QString& defaultTemplate,
                                                 int scrollMode,
                                                 const xbase::UserLocale& symbols)
    : m_symbols(symbols),
      m_defaultTemplate(defaultTemplate),
      m_type(type),
      m_overWrite(overWrite),
      m_scrollMode(scrollMode) {
    SetPicture(picture);
}

void RIGHTSLEFORMATTEDSTRING::SetPicture(const QString& picture) {
    m_picture = picture;
    RewriteCurrency();
    const xbase::Picture p = xbase::Picture::Parse(m_picture);
    m_template = p.templ;
    if (m_template.isEmpty()) m_template = m_type == 'D' ? DateTemplate() : m_defaultTemplate;
}

// The currency rewrite happens once, when the picture is assigned: the picture it produces
// has no "$" left, so reading the empty display again and again leaves it as it is. Only a
// blank right after the "$" belongs to the sign; any other character is the template's own.
void RIGHTSLEFORMATTEDSTRING::RewriteCurrency() {
    const qsizetype dollar = m_picture.lastIndexOf(u'$');
    const QString& symbol = m_symbols.currencySymbol;
    if (dollar < 0 || symbol.isEmpty()) return;
    // A picture this rewrite made (assigned again, say through the field specification)
    // already has the symbol behind its template.
    const int position = m_symbols.currencyPosition;
    if ((position == 1 || position == 3) && m_picture.startsWith(QStringLiteral("@R ")) &&
        m_picture.endsWith(symbol)) {
        return;
    }
    qsizetype from = dollar + 1;
    if (from < m_picture.size() && m_picture[from] == u' ') ++from;
    const QString tmpl = m_picture.mid(from);
    QString rewritten;
    switch (position) {
        case 1: rewritten = QStringLiteral("@R ") + tmpl + symbol; break;
        case 2: rewritten = QStringLiteral("@R ") + symbol + u' ' + tmpl; break;
        case 3: rewritten = QStringLiteral("@R ") + tmpl + u' ' + symbol; break;
        default: rewritten = QStringLiteral("@R ") + symbol + tmpl; break;
    }
    m_picture = rewritten;
}

bool RIGHTSLEFORMATTEDSTRING::ISTEMPLATECHAR(QChar c) {
    return QStringLiteral("ANX9!YL#").contains(c);
}

QString RIGHTSLEFORMATTEDSTRING::EMPTYVALUE() const {
    const xbase::UserLocale& loc = m_symbols;
    const bool numeric = m_type == 'N';
    QString out;
    for (QChar c : m_template) {
        if (ISTEMPLATECHAR(c)) out += u' ';
        else if (numeric && c == u'.') out += loc.decimalPoint;
        else if (numeric && c == u',') out += loc.thousandsSeparator;
        else out += c;
    }
    return out;
}

bool RIGHTSLEFORMATTEDSTRING::IsEditPos(int pos) const {
    if (pos < 0 || pos >= m_template.size()) return false;
    const QChar c = m_template[pos];
    return ISTEMPLATECHAR(c);
}

int RIGHTSLEFORMATTEDSTRING::PrevEditPos(int pos) const {
    for (int i = qMin(pos, ITEMPLLEN()) - 1; i >= 0; --i) {
        if (IsEditPos(i)) return i;
    }
    return 0;
}

int RIGHTSLEFORMATTEDSTRING::NextEditPos(int pos) const {
    for (int i = qMax(0, pos); i < ITEMPLLEN(); ++i) {
        if (IsEditPos(i)) return i;
    }
    return -1;
}

bool RIGHTSLEFORMATTEDSTRING::Accepts(QChar c, int pos, QChar* shown) const {
    if (!IsEditPos(pos)) return false;
    const QChar t = m_template[pos];
    const xbase::Picture p = xbase::Picture::Parse(m_picture);
    QChar out = p.Has(u'!') ? c.toUpper() : c;
    bool ok = true;
    switch (t.unicode()) {
        case u'9': ok = c.isDigit() || (m_type == 'N' && (c == u'-' || c == u'+')); break;
        case u'#': ok = c.isDigit() || c == u' ' || c == u'-' || c == u'+'; break;
        case u'A': ok = c.isLetter(); break;
        case u'N': ok = c.isLetterOrNumber(); break;
        case u'!': out = c.toUpper(); break;
        case u'Y': out = c.toUpper(); ok = out == u'Y' || out == u'N'; break;
        case u'L':
            out = c.toUpper();
            ok = out == u'T' || out == u'F' || out == u'Y' || out == u'N';
            break;
        default: break;
    }
    if (ok && shown != nullptr) *shown = out;
    return ok;
}

// Removes the character at input position `pos`. In the integer part of a number the input
// positions left of it move one to the right (the number closes up from the left);
// elsewhere those right of it move one to the left. Literals stay where they are.
void RIGHTSLEFORMATTEDSTRING::DeleteChar(QString& buffer, int pos, bool integerSide) const {
    if (buffer.size() < m_template.size()) buffer = buffer.leftJustified(m_template.size());
    if (integerSide) {
        int to = pos;
        for (int from = PrevEditPosStrict(pos); from >= 0; from = PrevEditPosStrict(from)) {
            buffer[to] = buffer[from];
            to = from;
        }
        buffer[to] = u' ';
    } else {
        int to = pos;
        for (int from = NextEditPos(pos + 1); from >= 0; from = NextEditPos(from + 1)) {
            buffer[to] = buffer[from];
            to = from;
        }
        buffer[to] = u' ';
    }
}

int RIGHTSLEFORMATTEDSTRING::PrevEditPosStrict(int pos) const {
    for (int i = qMin(pos, ITEMPLLEN()) - 1; i >= 0; --i) {
        if (IsEditPos(i)) return i;
    }
    return -1;
}

RIGHTSLEFORMATTEDSTRING::Deleted RIGHTSLEFORMATTEDSTRING::DELETESELECTION(const QString& buffer,
                                                                    int start, int end) const {
    // `end` arrives after the selection; from here on it is the last position inside it.
    const int finish = end;
    end = end <= start ? start : end - 1;
    const bool numeric = m_type == 'N';
    const int q = int(buffer.indexOf(m_symbols.decimalPoint));
    if (numeric && q > start && q < end) {
        // Both sides go separately so that the separator stays; the caret stands in front
        // of it, where the integer part's gap is.
        const Deleted integerSide = DELETESELECTION(buffer, start, q);
        return {DELETESELECTION(integerSide.text, q + 1, end + 1).text, integerSide.caret};
    }
    QString text = buffer;
    // A number without a separator is all integer part.
    const bool integerSide = numeric && (q < 0 || buffer.indexOf(m_symbols.decimalPoint, end) >= 0);
    int caret = start;
    if (integerSide) {
        const qsizetype minus = text.indexOf(u'-');
        if (minus >= 0) text[minus] = u' ';
        for (int pos = end; pos >= start; --pos) {
            if (IsEditPos(pos)) DeleteChar(text, end, true);
        }
        caret = finish;
    } else {
        int rangeEnd = end;
        for (int pos = start; pos <= rangeEnd;) {
            if (IsEditPos(pos)) {
                DeleteChar(text, pos, false);
                --rangeEnd;
            } else {
                ++pos;
            }
        }
        if (!numeric && m_scrollMode == 2) caret = PrevEditPos(end + 1);
    }
    return {text, caret};
}
