#pragma once

#include <memory>

#include <QString>
#include <QTranslator>

#include "platform/core/status.h"

// The program speaks Spanish: its own windows and messages are written in Spanish, and the
// texts that come from below them are turned into Spanish here, through Qt's translators:
// - Qt's own dialogs and buttons (message-box buttons, the print and file dialogs) read Qt's
//   Spanish catalogue "qtbase_es.qm" from Qt's translations folder (Debian's
//   qt6-translations-l10n);
// - the messages of the grid and the report engine, which are written in English and marked
//   for translation there, read the table of SpanishTexts;
// - the faults the engine reports (a table in use, a damaged index) reach the grid's and the
//   report engine's boxes worded by the data layer's FaultText.
class SpanishTexts : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }
};

// Installs both translators and the fault wording on the application while it lives; the
// destructor takes them off again. Qt's catalogue missing (a machine without the translation
// package) leaves Qt's dialogs in English and changes nothing else.
class SpanishTranslation {
public:
    SpanishTranslation();
    ~SpanishTranslation();
    SpanishTranslation(const SpanishTranslation&) = delete;
    SpanishTranslation& operator=(const SpanishTranslation&) = delete;

    // True when Qt's Spanish catalogue was found and installed.
    bool QtCatalogueLoaded() const { return m_qtLoaded; }

private:
    std::unique_ptr<QTranslator> m_qt;
    std::unique_ptr<SpanishTexts> m_program;
    bool m_qtLoaded = false;
    core::UserWording m_previousWording = nullptr;
};
