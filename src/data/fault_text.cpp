/*
 * Builds one Spanish sentence from a status by choosing on its fault kind and joining fixed
 * phrases to a noun phrase made from the file's path. FaultText() first works out that noun
 * phrase, the system's reason and whether a file was given, and its switch then puts them
 * together; a status without a known fault kind is worded by its code instead. Gender travels with
 * the noun phrase so that the words around it agree. No state is kept between calls. The in-use
 * wordings come from in_use_message.h, whose lock message calls back here for failures that are
 * not locks.
 */
#include "data/fault_text.h"

#include <cerrno>

#include <QFileInfo>

#include "data/in_use_message.h"

namespace {

using core::Fault;

// How a file is named to the cook: what it is and its name, with the gender that the words
// around it take ("la tabla X está dañada", "el índice X está dañado").
struct Subject {
    // Begins in lower case because it mostly stands inside a sentence; Capital() raises it where
    // it opens one.
    QString text;  // "la tabla Personal.DBF"
    // Set for tables alone; besides the adjectives it decides which in-use wording kFileInUse
    // takes.
    bool feminine = false;

    QString Damaged() const {
        return text +
               (feminine ? QStringLiteral(u" está dañada") : QStringLiteral(u" está dañado"));
    }
};

// A path that ends in a slash has no file name part, so the path itself is shown rather than
// nothing.
QString NameOf(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

// The last extension, compared in lower case, picks the noun and its gender: "datos/PERSONAL.DBF"
// gives "la tabla PERSONAL.DBF", feminine. The name keeps its own case, and an unlisted extension
// falls through to the plain "el archivo".
Subject SubjectOf(const QString& path) {
    // Without a path the phrase still completes a sentence, as in "No se pudo leer el archivo".
    if (path.isEmpty()) return {QStringLiteral("el archivo"), false};
    const QString name = NameOf(path);
    const QString ext = QFileInfo(name).suffix().toLower();
    if (ext == u"dbf") return {QStringLiteral("la tabla ") + name, true};
    if (ext == u"cdx") return {QStringLiteral(u"el índice ") + name, false};
    if (ext == u"fpt") return {QStringLiteral("el archivo de textos ") + name, false};
    if (ext == u"zip") return {QStringLiteral("el respaldo ") + name, false};
    if (ext == u"rpt") return {QStringLiteral("el reporte ") + name, false};
    if (ext == u"jnl") return {QStringLiteral("el diario de guardado ") + name, false};
    if (ext == u"ini") return {QStringLiteral(u"el archivo de configuración ") + name, false};
    return {QStringLiteral("el archivo ") + name, false};
}

// The guard is needed because an empty text has no first character to index.
QString Capital(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// Why the system refused, where its error number says something a cook can act on.
QString Cause(int sysError) {
    // Each reason brings its own colon, so callers append it directly; an unlisted number, 0
    // included, adds nothing and leaves the sentence whole.
    switch (sysError) {
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral(u": el disco está lleno");
        case EACCES:
        case EPERM:
            return QStringLiteral(u": no hay permiso para usarlo");
        case EROFS:
            return QStringLiteral(u": el disco es solo de lectura");
        case EIO:
            return QStringLiteral(u": falla del disco");
        case ENOENT:
            return QStringLiteral(u": no existe");
        default:
            return {};
    }
}

// Offset 0 is a real place, the start of the file, and is shown; a negative offset means that no
// position is known.
QString Position(int64_t offset) {
    return offset >= 0 ? QStringLiteral(u" (en la posición %1)").arg(offset) : QString();
}

// A status of no known kind: its code alone, worded generally.
QString ByCode(const core::Status& status, const Subject& subject, bool named) {
    using Code = core::Status::Code;
    // `named` picks between a sentence about the file and one about the data in general, so that a
    // status without a path does not speak of an unnamed "el archivo".
    switch (status.code()) {
        case Code::kOk:
            return {};
        case Code::kNotFound:
            return named ? QStringLiteral(u"No se encontró ") + subject.text
                         : QStringLiteral(u"No se encontró el dato que se buscaba");
        case Code::kCorruption:
            return named ? Capital(subject.Damaged()) : QStringLiteral(u"Los datos están dañados");
        case Code::kIoError:
            return named ? QStringLiteral(u"No se pudo leer o escribir ") + subject.text
                         : QStringLiteral(u"No se pudieron leer o escribir los datos");
        case Code::kLocked:
            return named
                       ? Capital(subject.text) + QStringLiteral(u" está en uso; intente más tarde")
                       : QStringLiteral(u"Los datos están en uso; intente más tarde");
        case Code::kOutOfRange:
            return QStringLiteral(u"Un valor está fuera de los límites permitidos");
        // These codes leave the switch for the general sentence below, which also covers a code
        // value with no case here.
        case Code::kInvalidArgument:
        case Code::kNotSupported:
            break;
    }
    return named ? QStringLiteral(u"No se pudo completar la operación con ") + subject.text
                 : QStringLiteral(u"No se pudo completar la operación");
}

}  // namespace

QString FaultText(const core::Status& status) {
    if (status.ok()) return {};
    const core::FaultDetail& d = status.detail();
    const Subject subject = SubjectOf(d.file);
    // Tested on the path, since the subject's text is filled even when no file was given.
    const bool named = !d.file.isEmpty();
    const QString cause = Cause(d.sysError);
    switch (d.fault) {
        case Fault::kWorded:
            // Returned untouched: file, record and system reason are not added to a text that is
            // already complete.
            return status.message();
        case Fault::kUnsaid:
            return ByCode(status, subject, named);
        case Fault::kFileInUse:
            // TableInUseMessage() adds "La tabla" itself, so it takes the bare name; passing the
            // subject's text would say it twice. Other kinds of file get the same ending after
            // their own noun.
            if (subject.feminine) return TableInUseMessage(NameOf(d.file));
            return Capital(subject.text) + QStringLiteral(u" está en uso; intente más tarde");
        case Fault::kRecordInUse:
            return RecordInUseMessage();
        case Fault::kSavePending:
            return QStringLiteral(u"Otra copia del programa no ha terminado de guardar en ") +
                   subject.text + QStringLiteral(u"; intente más tarde");
        case Fault::kFileNotFound:
            return QStringLiteral(u"No se encontró ") + subject.text;
        case Fault::kMemoNotFound:
            // Here `file` is the table and `other` its memo file: "Personal.DBF" with
            // "Personal.FPT" gives "Falta el archivo de textos Personal.FPT de la tabla
            // Personal.DBF". The space is tied to the memo's name so that an empty one leaves no
            // double space.
            return QStringLiteral(u"Falta el archivo de textos ") +
                   (d.other.isEmpty() ? QString() : NameOf(d.other) + QLatin1Char(' ')) +
                   QStringLiteral(u"de ") + subject.text;
        case Fault::kNoRecord:
            return QStringLiteral(u"No existe el registro %1").arg(d.record) +
                   (named ? QStringLiteral(u" en ") + subject.text : QString());
        case Fault::kDamagedTable:
            // A record number is preferred to a byte position because the cook can look it up; a
            // record of 0 or less counts as unknown, and the offset is then tried.
            return Capital(subject.Damaged()) +
                   (d.record > 0 ? QStringLiteral(u" (registro %1)").arg(d.record)
                                 : Position(d.offset));
        case Fault::kDamagedIndex:
            return Capital(subject.Damaged()) +
                   (d.offset >= 0 ? QStringLiteral(u" (página en la posición %1)").arg(d.offset)
                                  : QString());
        case Fault::kDamagedMemo:
        case Fault::kDamagedFile:
            return Capital(subject.Damaged()) + Position(d.offset);
        case Fault::kReadFailed:
            return QStringLiteral(u"No se pudo leer ") + subject.text + cause;
        case Fault::kWriteFailed:
            return QStringLiteral(u"No se pudo escribir en ") + subject.text + cause;
        case Fault::kCannotOpen:
            return QStringLiteral(u"No se pudo abrir ") + subject.text + cause;
        case Fault::kCannotRename:
            // `file` is the old name and `other` the new one, which goes without a noun because
            // the subject has already said what kind of file it is.
            return QStringLiteral(u"No se pudo cambiar el nombre de ") + subject.text +
                   QStringLiteral(u" a ") + NameOf(d.other) + cause;
        case Fault::kCannotRemove:
            return QStringLiteral(u"No se pudo borrar ") + subject.text + cause;
        case Fault::kFileExists:
            return QStringLiteral(u"Ya existe ") + subject.text;
        case Fault::kReadOnly:
            return Capital(subject.text) +
                   (subject.feminine ? QStringLiteral(u" está abierta solo para lectura")
                                     : QStringLiteral(u" está abierto solo para lectura"));
        case Fault::kTableFull:
            return Capital(subject.text) + QStringLiteral(u" llegó a su tamaño máximo");
        case Fault::kTagNotFound:
            // For this fault `other` holds a tag's name, not a path, so it is quoted as it stands
            // and NameOf() is not applied.
            return QStringLiteral(u"El índice de ") + subject.text +
                   QStringLiteral(u" no tiene el orden «%1»").arg(d.other);
        case Fault::kDoesNotFit:
            // `other` is the field's name here.
            return QStringLiteral(u"El valor no cabe en el campo %1 de ").arg(d.other) +
                   subject.text;
        case Fault::kBadExpression:
            // An expression of blanks alone counts as missing, since quoting it would show empty
            // quotation marks. The file is added only when known, as an expression need not belong
            // to one.
            return (d.other.trimmed().isEmpty() ? QStringLiteral(u"Falta la expresión")
                                                : QStringLiteral(u"La expresión «%1» no es válida")
                                                      .arg(d.other.trimmed())) +
                   (named ? QStringLiteral(u" en ") + subject.text : QString());
        case Fault::kNotOpen:
            return QStringLiteral(u"La tabla no está abierta; cierre la ventana y ábrala de nuevo");
        case Fault::kNoPrinter:
            return d.other.isEmpty()
                       ? QStringLiteral(u"No hay una impresora instalada o elegida")
                       : QStringLiteral(u"La impresora «%1» no está instalada").arg(d.other);
        case Fault::kPrintFailed:
            return QStringLiteral(u"No se pudo imprimir");
    }
    // Every case above returns, so only a fault value without a case gets here. Leaving out
    // `default` lets a compiler warn when a new kind is not handled.
    return ByCode(status, subject, named);
}

// When either part is empty the other is returned alone, so no stray line break appears; an OK
// status therefore gives just the lead.
QString FaultText(const QString& lead, const core::Status& status) {
    const QString fault = FaultText(status);
    if (lead.isEmpty()) return fault;
    if (fault.isEmpty()) return lead;
    return lead + QLatin1Char('\n') + fault;
}
