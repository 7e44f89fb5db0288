/*
 * Opens ZIP archives through libzip and turns its failures into the program's Status values. Open
 * hands the code of a failed open to OpenError, which picks the kind of Status and takes the text
 * from LibzipText; ArchiveText serves archives that are already open.
 */
#include "platform/archive/zip_handle.h"

#include <QFile>

namespace archive::internal {
namespace {

QString LibzipText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied into a QString first, because the text belongs to the error object and zip_error_fini
    // frees it.
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

core::Status OpenError(const QString& archivePath, int code) {
    const QString message = archivePath + QStringLiteral(": ") + LibzipText(code);
    if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS) {
        return core::Status::Corruption(message).With(
            {.fault = core::Fault::kDamagedFile, .file = archivePath});
    }
    if (code == ZIP_ER_NOENT) {
        return core::Status::NotFound(message).With(
            {.fault = core::Fault::kFileNotFound, .file = archivePath});
    }
    return core::Status::IoError(message).With(
        {.fault = core::Fault::kCannotOpen, .file = archivePath});
}

}  // namespace

QString ArchiveText(zip_t* za) { return QString::fromLocal8Bit(zip_strerror(za)); }

core::Result<ArchiveHandle> Open(const QString& archivePath, int flags) {
    int code = 0;
    // A failed open leaves no handle to ask, so libzip reports the reason through code.
    zip_t* za = zip_open(QFile::encodeName(archivePath).constData(), flags, &code);
    if (za == nullptr) return OpenError(archivePath, code);
    return ArchiveHandle(za);
}

}  // namespace archive::internal
