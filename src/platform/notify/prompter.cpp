/*
 * Keeps the prompter in force behind one unowned pointer, at first one that answers each request
 * as cancelled; SetPrompter reports that one as nullptr, so handing its result back restores it.
 */
#include "platform/notify/prompter.h"

namespace notify {
namespace {

class CancellingPrompter final : public Prompter {
public:
    QString Ask(const FileRequest&) override { return {}; }
};

CancellingPrompter g_cancel;
Prompter* g_current = &g_cancel;

}  // namespace

Prompter& CurrentPrompter() { return *g_current; }

Prompter* SetPrompter(Prompter* p) {
    Prompter* previous = g_current;
    g_current = p ? p : &g_cancel;
    return previous == &g_cancel ? nullptr : previous;
}

}  // namespace notify
