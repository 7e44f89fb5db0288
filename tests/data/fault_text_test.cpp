// Every kind of fault the engine reports is worded for the cook in Spanish: the file by its
// name without folders, the record or the position of the damage where one is known, and no
// word of the engine's English message.
#include "data/fault_text.h"

#include <cerrno>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "data/in_use_message.h"
#include "test_support.h"

namespace {

using core::Fault;
using core::Status;

// Words of the engine's English messages that a cook must never read.
bool HasEnglish(const QString& text) {
    // Built once, on the first call. The \b marks keep a word from matching inside a longer one,
    // as "memo" would in "memoria". A dot is a boundary too, so a test file named with one of
    // these words, such as "table.DBF", would count as English.
    static const QRegularExpression kWords(
        QStringLiteral("\\b(in use|record|page|offset|file|failed|cannot|not found|damaged|"
                       "locked|memo|index|table|journal|no such|write|read|opened|tag)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // One match is enough. An empty text has none and so passes as free of English, which is why
    // the test of unknown kinds checks for emptiness separately.
    return kWords.match(text).hasMatch();
}

// Each row goes through three checks: the exact sentence, no English word, and no folder. The
// statuses are built by hand, so faults such as a full disk or a missing printer need not be
// brought about.
TEST(FaultText, EveryKindInSpanishWithItsDetails) {
    // Put before some of the file names to show that the folder is dropped:
    // "/tmp/datos/TlComidas.DBF" has to come out as "TlComidas.DBF".
    const QString folder = QStringLiteral("/tmp/datos/");
    struct Case {
        // Only labels the row in a failure report; it takes no part in the comparison.
        const char* name;
        // Carries an English message, as the engine's statuses do, with the details added through
        // With(). The sentence has to come from those details, since the message must not reach
        // the cook. The row made with Status::Worded is the exception: its message is already
        // meant for the cook and is returned unchanged.
        Status status;
        // Compared whole, accents and punctuation included, so a change of wording in FaultText
        // has to be made here as well. The row for a held record takes RecordInUseMessage()
        // instead of a literal, which ties both to one wording; the literal text is checked in the
        // tests of that function.
        QString expected;
    };
    // The noun goes with the file: kFileInUse says "La tabla" for TlComidas.DBF but "El índice"
    // for Personal.CDX. The case of the extension makes no difference, as RecCateg.cdx and
    // RecCateg.Dbf show. Positions are written in decimal, so 0xa00 becomes 2560, and offset 0 is
    // a real position that must be told, unlike an offset left out, as in the memo row. A system
    // error adds its reason after a colon: ENOSPC gives "el disco está lleno". In With(), details
    // left out keep their defaults, and those named must follow the order of the struct's
    // declaration.
    const Case cases[] = {
        {"table held by another program",
         Status::Locked(QStringLiteral("x: in use by another program"))
             .With({.fault = Fault::kFileInUse, .file = folder + QStringLiteral("TlComidas.DBF")}),
         QStringLiteral(u"La tabla TlComidas.DBF está en uso; intente más tarde")},
        {"index held by another program",
         Status::Locked(QStringLiteral("x"))
             .With({.fault = Fault::kFileInUse, .file = folder + QStringLiteral("Personal.CDX")}),
         QStringLiteral(u"El índice Personal.CDX está en uso; intente más tarde")},
        {"record held by another user",
         Status::Locked(QStringLiteral("x: locked by another user"))
             .With({.fault = Fault::kRecordInUse, .file = QStringLiteral("Proveedores.DBF")}),
         RecordInUseMessage()},
        {"another copy's save not finished",
         Status::Locked(QStringLiteral("x: journal not finished"))
             .With({.fault = Fault::kSavePending, .file = folder + QStringLiteral("Diario-7.jnl")}),
         QStringLiteral(u"Otra copia del programa no ha terminado de guardar en el diario de "
                        u"guardado Diario-7.jnl; intente más tarde")},
        {"missing table",
         Status::NotFound(QStringLiteral("x: table not found"))
             .With({.fault = Fault::kFileNotFound, .file = folder + QStringLiteral("PRECIOS.DBF")}),
         QStringLiteral(u"No se encontró la tabla PRECIOS.DBF")},
        {"missing memo file",
         Status::NotFound(QStringLiteral("x: memo file not found"))
             .With({.fault = Fault::kMemoNotFound,
                    .file = folder + QStringLiteral("TlRecetasMast.DBF"),
                    .other = folder + QStringLiteral("TlRecetasMast.FPT")}),
         QStringLiteral(u"Falta el archivo de textos TlRecetasMast.FPT de la tabla "
                        u"TlRecetasMast.DBF")},
        {"record past the end",
         Status::OutOfRange(QStringLiteral("x: no record 6"))
             .With({.fault = Fault::kNoRecord,
                    .file = QStringLiteral("Proveedores.DBF"),
                    .record = 6}),
         QStringLiteral(u"No existe el registro 6 en la tabla Proveedores.DBF")},
        {"record cut short",
         Status::Corruption(QStringLiteral("x: record 3 cut short"))
             .With({.fault = Fault::kDamagedTable,
                    .file = QStringLiteral("MenuDetail.DBF"),
                    .record = 3}),
         QStringLiteral(u"La tabla MenuDetail.DBF está dañada (registro 3)")},
        {"damaged header",
         Status::Corruption(QStringLiteral("x: damaged table: bad version (at offset 0)"))
             .With({.fault = Fault::kDamagedTable,
                    .file = QStringLiteral("MenuDetail.DBF"),
                    .offset = 0}),
         QStringLiteral(u"La tabla MenuDetail.DBF está dañada (en la posición 0)")},
        {"damaged index page",
         Status::Corruption(QStringLiteral("x: damaged index at offset 0xa00: keys"))
             .With({.fault = Fault::kDamagedIndex,
                    .file = QStringLiteral("RecCateg.cdx"),
                    .offset = 0xa00}),
         QStringLiteral(u"El índice RecCateg.cdx está dañado (página en la posición 2560)")},
        {"damaged memo block",
         Status::Corruption(QStringLiteral("x: damaged memo file: block"))
             .With({.fault = Fault::kDamagedMemo, .file = QStringLiteral("Personal.FPT")}),
         QStringLiteral(u"El archivo de textos Personal.FPT está dañado")},
        {"damaged archive",
         Status::Corruption(QStringLiteral("x: Not a zip archive"))
             .With({.fault = Fault::kDamagedFile, .file = QStringLiteral("TlSA261214.zip")}),
         QStringLiteral(u"El respaldo TlSA261214.zip está dañado")},
        {"full disk",
         Status::IoError(QStringLiteral("x: write failed: No space left on device"))
             .With({.fault = Fault::kWriteFailed,
                    .file = QStringLiteral("MenuIngs.DBF"),
                    .sysError = ENOSPC}),
         QStringLiteral(u"No se pudo escribir en la tabla MenuIngs.DBF: el disco está lleno")},
        {"no rights to read",
         Status::IoError(QStringLiteral("x: read failed: Permission denied"))
             .With({.fault = Fault::kReadFailed,
                    .file = QStringLiteral("Marquell.ini"),
                    .sysError = EACCES}),
         QStringLiteral(u"No se pudo leer el archivo de configuración Marquell.ini: no hay "
                        u"permiso para usarlo")},
        {"cannot open",
         Status::IoError(QStringLiteral("x: cannot open: Input/output error"))
             .With({.fault = Fault::kCannotOpen,
                    .file = QStringLiteral("Personal.DBF"),
                    .sysError = EIO}),
         QStringLiteral(u"No se pudo abrir la tabla Personal.DBF: falla del disco")},
        {"rename refused",
         Status::IoError(QStringLiteral("x: cannot rename to y"))
             .With({.fault = Fault::kCannotRename,
                    .file = QStringLiteral("TalvenoraSA.DBF"),
                    .other = folder + QStringLiteral("TalvenoraSX.DBF")}),
         QStringLiteral(u"No se pudo cambiar el nombre de la tabla TalvenoraSA.DBF a "
                        u"TalvenoraSX.DBF")},
        {"remove refused",
         Status::IoError(QStringLiteral("x: cannot remove"))
             .With({.fault = Fault::kCannotRemove, .file = QStringLiteral("Personal.CDX")}),
         QStringLiteral(u"No se pudo borrar el índice Personal.CDX")},
        {"name taken",
         Status::InvalidArgument(QStringLiteral("x: a file of that name exists"))
             .With({.fault = Fault::kFileExists, .file = QStringLiteral("TalvenoraSX.DBF")}),
         QStringLiteral(u"Ya existe la tabla TalvenoraSX.DBF")},
        {"read-only open",
         Status::InvalidArgument(QStringLiteral("x: opened read-only"))
             .With({.fault = Fault::kReadOnly, .file = QStringLiteral("RecCateg.Dbf")}),
         QStringLiteral(u"La tabla RecCateg.Dbf está abierta solo para lectura")},
        {"table full",
         Status::IoError(QStringLiteral("x: table full"))
             .With({.fault = Fault::kTableFull, .file = QStringLiteral("MenuIngs.DBF")}),
         QStringLiteral(u"La tabla MenuIngs.DBF llegó a su tamaño máximo")},
        {"tag missing",
         Status::NotFound(QStringLiteral("x: no index tag NOMBRE"))
             .With({.fault = Fault::kTagNotFound,
                    .file = QStringLiteral("Proveedores.DBF"),
                    .other = QStringLiteral("NOMBRE")}),
         QStringLiteral(u"El índice de la tabla Proveedores.DBF no tiene el orden «NOMBRE»")},
        {"value too wide",
         Status::OutOfRange(QStringLiteral("x: value 1e+09 does not fit field PRECIO (N 9.2)"))
             .With({.fault = Fault::kDoesNotFit,
                    .file = QStringLiteral("PRECIOS.DBF"),
                    .other = QStringLiteral("PRECIO")}),
         QStringLiteral(u"El valor no cabe en el campo PRECIO de la tabla PRECIOS.DBF")},
        {"expression of a report",
         Status::InvalidArgument(QStringLiteral("x: Unknown name at position 3"))
             .With({.fault = Fault::kBadExpression,
                    .file = QStringLiteral("Recetas.rpt"),
                    .other = QStringLiteral("Usuarioo + 1")}),
         QStringLiteral(u"La expresión «Usuarioo + 1» no es válida en el reporte Recetas.rpt")},
        {"table not open",
         Status::InvalidArgument(QStringLiteral("table server not open"))
             .With({.fault = Fault::kNotOpen}),
         QStringLiteral(u"La tabla no está abierta; cierre la ventana y ábrala de nuevo")},
        {"printer gone",
         Status::NotFound(QStringLiteral("The printer \"Cocina\" is not installed."))
             .With({.fault = Fault::kNoPrinter, .other = QStringLiteral("Cocina")}),
         QStringLiteral(u"La impresora «Cocina» no está instalada")},
        {"printing refused",
         Status::IoError(QStringLiteral("printing failed")).With({.fault = Fault::kPrintFailed}),
         QStringLiteral(u"No se pudo imprimir")},
        {"the program's own words",
         Status::Worded(Status::Code::kInvalidArgument, QStringLiteral(u"Anote la cantidad")),
         QStringLiteral(u"Anote la cantidad")},
    };
    for (const Case& c : cases) {
        // Names the row in each failure below; since the checks are EXPECTs, one wrong row doesn't
        // hide those after it.
        SCOPED_TRACE(c.name);
        const QString text = FaultText(c.status);
        EXPECT_EQ(text, c.expected);
        // As the text should equal the expected one, this also catches an English word that
        // slipped into the table above.
        EXPECT_FALSE(HasEnglish(text)) << text.toStdString();
        // Tells something only for rows whose file or other name was given with the folder. The
        // memo and rename rows cover the second name as well as the first.
        EXPECT_FALSE(text.contains(folder)) << text.toStdString();
    }
}

// Without With() a status carries no kind of fault and no details, so its code is all that is left
// to word. The sentence may be general, but it must exist and must not fall back on the engine's
// message.
TEST(FaultText, AStatusOfNoKnownKindIsWordedByItsCodeNeverInEnglish) {
    // One status for each of seven codes. "table server not open" also appears in the test above,
    // there with kNotOpen and a sentence of its own; here the same message has only
    // kInvalidArgument behind it.
    const Status unsaid[] = {
        Status::NotFound(QStringLiteral("key not in the index")),
        Status::Corruption(QStringLiteral("more records than counted")),
        Status::IoError(QStringLiteral("lock failed")),
        Status::Locked(QStringLiteral("page not cached")),
        Status::InvalidArgument(QStringLiteral("table server not open")),
        Status::NotSupported(QStringLiteral("only one scanned source is supported")),
        Status::OutOfRange(QStringLiteral("width 40 out of range")),
    };
    for (const Status& st : unsaid) {
        SCOPED_TRACE(st.message().toStdString());
        const QString text = FaultText(st);
        // Needed beside the next check, which an empty text would pass.
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(HasEnglish(text)) << text.toStdString();
    }
    // Success has nothing to tell, so an empty text stands for no fault.
    EXPECT_TRUE(FaultText(Status::Ok()).isEmpty());
}

TEST(FaultText, AWindowsLeadStandsOverTheFault) {
    // Has a record but no file, so the sentence ends after the number, without the "en la tabla
    // Proveedores.DBF" that the same fault gets when the file is known.
    const Status st = Status::OutOfRange(QStringLiteral("x: no record 6"))
                          .With({.fault = Fault::kNoRecord, .record = 6});
    // The lead keeps its own full stop and takes the first line; the fault follows after a single
    // line break.
    EXPECT_EQ(FaultText(QStringLiteral(u"No se pudo guardar el proveedor."), st),
              QStringLiteral(u"No se pudo guardar el proveedor.\nNo existe el registro 6"));
    // An empty lead must not leave a blank first line: the result is the bare sentence, the same
    // as without a lead.
    EXPECT_EQ(FaultText(QString(), st), QStringLiteral(u"No existe el registro 6"));
    // Context added on the way up keeps the kind and its details.
    EXPECT_EQ(FaultText(st.WithContext(QStringLiteral("field NOMBRE"))),
              QStringLiteral(u"No existe el registro 6"));
}

}  // namespace
