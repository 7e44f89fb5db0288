#pragma once

#include <stdexcept>

#include <QString>
#include <QStringList>

// The one exception with which program code abandons an operation (a unit without a
// weight, a counter that cannot be locked, a number that does not fit its field). It is
// caught where the command started; the message has usually been shown already.
class ProgramError : public std::runtime_error {
public:
    explicit ProgramError(QString description, QString operation = {}, QString fileName = {})
        : std::runtime_error(description.toStdString()),
          m_description(std::move(description)),
          m_operation(std::move(operation)),
          m_fileName(std::move(fileName)) {}

    const QString& description() const { return m_description; }
    const QString& operation() const { return m_operation; }
    const QString& fileName() const { return m_fileName; }

private:
    QString m_description;
    QString m_operation;
    QString m_fileName;
};
