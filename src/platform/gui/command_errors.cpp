#include "platform/gui/command_errors.h"

#include <vector>

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>

namespace gui {

namespace {

CommandErrorHandler& Handler() {
    static CommandErrorHandler handler;
    return handler;
}

// The event-loop level at which each active guard started, innermost last.
std::vector<int>& ActiveGuards() {
    static std::vector<int> guards;
    return guards;
}

int LoopLevel() {
    QThread* thread = QThread::currentThread();
    return thread ? thread->loopLevel() : 0;
}

class GuardEntry {
public:
    explicit GuardEntry(int level) { ActiveGuards().push_back(level); }
    ~GuardEntry() { ActiveGuards().pop_back(); }
    GuardEntry(const GuardEntry&) = delete;
    GuardEntry& operator=(const GuardEntry&) = delete;
};

}  // namespace

CommandErrorHandler SetCommandErrorHandler(CommandErrorHandler handler) {
    CommandErrorHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

QString ExceptionText(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return QCoreApplication::translate("gui", "Unknown error");
}

bool RunGuarded(const QString& where, const std::function<void()>& fn) {
    const int level = LoopLevel();
    if (!ActiveGuards().empty() && ActiveGuards().back() == level) {
        // An outer guard of this event loop catches: the whole command is abandoned.
        fn();
        return true;
    }
    std::exception_ptr error;
    {
        GuardEntry entry(level);
        try {
            fn();
            return true;
        } catch (...) {
            error = std::current_exception();
        }
    }
    // The handler may open a dialog; it runs outside the guard that caught.
    if (Handler()) {
        CommandErrorHandler handler = Handler();
        try {
            handler(error, where);
        } catch (...) {
            qWarning("Error in %s while reporting an error", qUtf8Printable(where));
        }
    } else {
        qWarning("Error in %s: %s", qUtf8Printable(where), qUtf8Printable(ExceptionText(error)));
    }
    return false;
}

}  // namespace gui
