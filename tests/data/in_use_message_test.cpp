/*
 * Checks the sentences shown when a table or record can't be locked, and that a failure of another
 * sort is worded by its own cause.
 */
#include <cerrno>

#include <gtest/gtest.h>

#include "data/in_use_message.h"

TEST(InUseMessage, OneWordingForTablesAndRecords) {
    EXPECT_EQ(TableInUseMessage(QStringLiteral("Proveedores.DBF")),
              QStringLiteral(u"La tabla Proveedores.DBF está en uso; intente más tarde"));
    EXPECT_EQ(RecordInUseMessage(), QStringLiteral(u"El registro está en uso; intente más tarde"));
}

TEST(InUseMessage, LockFailuresTakeTheWordingOtherFailuresTheCooksWording) {
    const QString file = QStringLiteral("MenuMaster.DBF");
    // For a locked status the kind picks the sentence; the status's own "x" must not show.
    EXPECT_EQ(LockFailureMessage(core::Status::Locked(QStringLiteral("x")), LockKind::kTable, file),
              TableInUseMessage(file));
    EXPECT_EQ(LockFailureMessage(core::Status::Locked(QStringLiteral("x")), LockKind::kRecord, file),
              RecordInUseMessage());
    const core::Status full =
        core::Status::IoError(QStringLiteral("MenuMaster.DBF: write failed"))
            .With({.fault = core::Fault::kWriteFailed, .file = file, .sysError = ENOSPC});
    // Although a record lock was asked for, the full disk is told, since "en uso" would send the
    // cook to wait in vain.
    EXPECT_EQ(
        LockFailureMessage(full, LockKind::kRecord, file),
        QStringLiteral(u"No se pudo escribir en la tabla MenuMaster.DBF: el disco está lleno"));
    EXPECT_TRUE(LockFailureMessage(core::Status::Ok(), LockKind::kTable, file).isEmpty());
}
