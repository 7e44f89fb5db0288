#pragma once

#include <cstdint>
#include <stdexcept>

#include <QString>
#include <QStringList>
#include <QVariant>

// An error as the error log prints it (LOGFILE::DUMPERROR) and the command-error dialog shows
// it: what reached the start of a command unexpectedly (shell/command_error_report.h). The
// program's expected failures (a unit without a weight, a counter that cannot be locked, a
// table in use) are answers, never exceptions; nothing throws this.
//
// Beside the description, operation and file it carries the details the log prints: where it
// arose, its codes, the call stack, the argument at fault and what a handler may do. All of
// them are optional and set with the chained setters:
//     ProgramError(text, QStringLiteral("Seek"), file).SetSubSystem("DBFCDX").SetTries(3);
// Value types (ARGTYPE, ARGTYPEREQ, SUBSTITUTETYPE) are QMetaType ids, 0 for none.
class ProgramError : public std::runtime_error {
public:
    // Generic error codes (GENCODE) and their texts.
    enum GenCode : uint32_t {
        kNoError = 0,
        kNotFound,
        kCorruption,
        kIoError,
        kLocked,
        kInvalidArgument,
        kNotSupported,
        kOutOfRange,
        kProcessorException,
    };
    // The sub-code of a processor exception, whose details are dumped in hexadecimal.
    static constexpr uint32_t kExceptionSubCode = 5333;

    explicit ProgramError(QString description, QString operation = {}, QString fileName = {})
        : std::runtime_error(description.toStdString()),
          m_description(std::move(description)),
          m_operation(std::move(operation)),
          m_fileName(std::move(fileName)) {}

    const QString& description() const { return m_description; }
    const QString& operation() const { return m_operation; }
    const QString& fileName() const { return m_fileName; }

    const QString& subSystem() const { return m_subSystem; }
    uint32_t subCode() const { return m_subCode; }
    uint32_t genCode() const { return m_genCode; }
    // Lines separated by CR LF.
    const QString& stack() const { return m_stack; }
    uint32_t osCode() const { return m_osCode; }
    int argType() const { return m_argType; }
    uint64_t funcPtr() const { return m_funcPtr; }
    uint32_t argNum() const { return m_argNum; }
    // A function's name; for a processor exception the address of its details (a number).
    const QVariant& funcSym() const { return m_funcSym; }
    uint32_t severity() const { return m_severity; }
    bool canDefault() const { return m_canDefault; }
    bool canRetry() const { return m_canRetry; }
    bool canSubstitute() const { return m_canSubstitute; }
    uint32_t tries() const { return m_tries; }
    int64_t fileHandle() const { return m_fileHandle; }
    const QString& subCodeText() const { return m_subCodeText; }
    const QVariant& arg() const { return m_arg; }
    int argTypeReq() const { return m_argTypeReq; }
    uint32_t maxSize() const { return m_maxSize; }
    int substituteType() const { return m_substituteType; }
    const QString& callFuncSym() const { return m_callFuncSym; }

    ProgramError& SetSubSystem(QString v) { return Set(m_subSystem, std::move(v)); }
    ProgramError& SetSubCode(uint32_t v) { return Set(m_subCode, v); }
    ProgramError& SetGenCode(uint32_t v) { return Set(m_genCode, v); }
    ProgramError& SetStack(QString v) { return Set(m_stack, std::move(v)); }
    ProgramError& SetOsCode(uint32_t v) { return Set(m_osCode, v); }
    ProgramError& SetArgType(int v) { return Set(m_argType, v); }
    ProgramError& SetFuncPtr(uint64_t v) { return Set(m_funcPtr, v); }
    ProgramError& SetArgNum(uint32_t v) { return Set(m_argNum, v); }
    ProgramError& SetFuncSym(QVariant v) { return Set(m_funcSym, std::move(v)); }
    ProgramError& SetSeverity(uint32_t v) { return Set(m_severity, v); }
    ProgramError& SetCanRetry(bool v) { return Set(m_canRetry, v); }
    ProgramError& SetTries(uint32_t v) { return Set(m_tries, v); }
    ProgramError& SetFileHandle(int64_t v) { return Set(m_fileHandle, v); }
    ProgramError& SetSubCodeText(QString v) { return Set(m_subCodeText, std::move(v)); }
    ProgramError& SetArg(QVariant v) { return Set(m_arg, std::move(v)); }
    ProgramError& SetArgTypeReq(int v) { return Set(m_argTypeReq, v); }
    ProgramError& SetMaxSize(uint32_t v) { return Set(m_maxSize, v); }
    ProgramError& SetCallFuncSym(QString v) { return Set(m_callFuncSym, std::move(v)); }

    // The text of a generic error code; an unknown code reads "Unknown error <n>".
    static QString GenCodeText(uint32_t code);
    // The name of a value type (a QMetaType id); "" for none or an unknown id.
    static QString TypeName(int metaTypeId);

private:
    template <typename T, typename V>
    ProgramError& Set(T& field, V&& value) {
        field = std::forward<V>(value);
        return *this;
    }

    QString m_description;
    QString m_operation;
    QString m_fileName;
    QString m_subSystem;
    uint32_t m_subCode = 0;
    uint32_t m_genCode = kNoError;
    QString m_stack;
    uint32_t m_osCode = 0;
    int m_argType = 0;
    uint64_t m_funcPtr = 0;
    uint32_t m_argNum = 0;
    QVariant m_funcSym;
    uint32_t m_severity = 0;
    bool m_canDefault = false;
    bool m_canRetry = false;
    bool m_canSubstitute = false;
    uint32_t m_tries = 0;
    int64_t m_fileHandle = 0;
    QString m_subCodeText;
    QVariant m_arg;
    int m_argTypeReq = 0;
    uint32_t m_maxSize = 0;
    int m_substituteType = 0;
    QString m_callFuncSym;
};
