/*
 * Keeps the program's wording function in one function-local static, which exists from its first
 * use, and the single empty text and detail that OK statuses return by reference without
 * allocating.
 */
#include "platform/core/status.h"

namespace core {
namespace {

UserWording& Wording() {
    static UserWording wording = nullptr;
    return wording;
}

}  // namespace

const QString& Status::NoText() {
    static const QString none;
    return none;
}

const FaultDetail& Status::NoDetail() {
    static const FaultDetail none;
    return none;
}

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
