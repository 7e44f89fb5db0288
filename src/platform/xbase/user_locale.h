#pragma once

#include <QChar>
#include <QString>

// What the user's locale says about numbers and weeks, as pictures and edits read it: the
// decimal and thousand separators, the currency symbol and its position, the first day of
// the week. Program-wide; fixed defaults until start-up or a test sets them.
namespace xbase {

struct UserLocale {
    QChar decimalPoint = QLatin1Char('.');
    QChar thousandsSeparator = QLatin1Char(',');
    // Empty when the locale gives none.
    QString currencySymbol = QStringLiteral("$");
    // 0 symbol before the number, 1 after it, 2 before with a blank, 3 after with a blank.
    int currencyPosition = 0;
    // 0 Monday ... 6 Sunday.
    int firstDayOfWeek = 6;
};

const UserLocale& CurrentLocale();
// Installs `locale` and returns the one it replaces.
UserLocale SetLocale(const UserLocale& locale);

// Puts the locale in force back when it goes (tests).
class ScopedLocale {
public:
    explicit ScopedLocale(const UserLocale& locale) : m_previous(SetLocale(locale)) {}
    ~ScopedLocale() { SetLocale(m_previous); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    UserLocale m_previous;
};

}  // namespace xbase
