#include "platform/core/status.h"

namespace core {
namespace {

UserWording& Wording() {
    static UserWording wording = nullptr;
    return wording;
}

}  // namespace

QString UserText(const Status& status) {
    if (status.ok()) return {};
    const UserWording wording = Wording();
    return wording ? wording(status) : status.message();
}

UserWording SetUserWording(UserWording wording) {
    const UserWording previous = Wording();
    Wording() = wording;
    return previous;
}

}  // namespace core
