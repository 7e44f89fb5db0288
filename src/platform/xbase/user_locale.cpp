/*
 * Holds one program-wide locale in a function-local static, created on first use, which SetLocale
 * overwrites whole after copying the old one.
 */
#include "platform/xbase/user_locale.h"

namespace xbase {
namespace {

UserLocale& Current() {
    static UserLocale locale;
    return locale;
}

}  // namespace

const UserLocale& CurrentLocale() { return Current(); }

UserLocale SetLocale(const UserLocale& locale) {
    UserLocale previous = Current();
    Current() = locale;
    return previous;
}

}  // namespace xbase
