#include "shell/spanish_texts.h"

#include <cstring>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "data/fault_text.h"

namespace {

struct Text {
    const char* context;
    const char* english;
    const char* spanish;
};

// The messages of the layers below the windows, as they write them (marked there with
// QCoreApplication::translate and the context named here), and the program's words for them.
constexpr Text kTexts[] = {
    // The grid: a cell's text that its field cannot take, or a record it cannot write.
    {"grid", "The quantity is not a number: \"%1\"", "La cantidad no es un número: \"%1\""},
    {"grid", "The date is not valid: \"%1\"", "La fecha no es válida: \"%1\""},
    {"grid", "The number does not fit the field %1: %2 (%3 digits, %4 decimals)",
     "El número no cabe en el campo %1: %2 (%3 dígitos, %4 decimales)"},
    {"grid", "%1: the table is open read-only",
     "La tabla %1 está abierta solo para lectura; el cambio no se guardó."},
    {"grid", "%1: record %2 is gone", "El registro %2 de la tabla %1 ya no existe."},
    {"grid", "%1: record %2 is in use by another user",
     "El registro %2 de la tabla %1 está en uso por otro usuario; el cambio no se guardó."},
    {"grid", "The column %1 cannot be typed into.",
     "En la columna \"%1\" no se escribe: el programa la llena."},
    {"grid", "Error", "Error"},
    // The report engine: the printer the reports go to.
    {"report", "No printer is installed.", "No hay ninguna impresora instalada."},
    {"report", "No default printer is chosen (%1).",
     "No se ha elegido una impresora predeterminada (%1)."},
    {"report", "The printer \"%1\" is not installed.", "La impresora \"%1\" no está instalada."},
    {"report", "Report", "Reporte"},
    // A command that ended with an error the program did not describe.
    {"gui", "Unknown error", "Error desconocido"},
    // Settings files ("Marquell.ini", the printer profile).
    {"gui", "Cannot read the settings file %1", "No se pudo leer el archivo de configuración %1"},
    {"gui", "Cannot write the settings file %1: %2",
     "No se pudo escribir el archivo de configuración %1: %2"},
    {"gui", "Invalid settings entry [%1] %2 for %3",
     "La entrada [%1] %2 no es válida en el archivo de configuración %3"},
};

}  // namespace

QString SpanishTexts::translate(const char* context, const char* sourceText,
                                const char* disambiguation, int n) const {
    (void)disambiguation;
    (void)n;
    if (!context || !sourceText) return {};
    for (const Text& t : kTexts) {
        if (std::strcmp(t.context, context) == 0 && std::strcmp(t.english, sourceText) == 0) {
            return QString::fromUtf8(t.spanish);
        }
    }
    return {};
}

SpanishTranslation::SpanishTranslation()
    : m_qt(std::make_unique<QTranslator>()), m_program(std::make_unique<SpanishTexts>()) {
    m_qtLoaded =
        m_qt->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (m_qtLoaded) QCoreApplication::installTranslator(m_qt.get());
    QCoreApplication::installTranslator(m_program.get());
    m_previousWording = core::SetUserWording(&FaultText);
}

SpanishTranslation::~SpanishTranslation() {
    core::SetUserWording(m_previousWording);
    QCoreApplication::removeTranslator(m_program.get());
    if (m_qtLoaded) QCoreApplication::removeTranslator(m_qt.get());
}
