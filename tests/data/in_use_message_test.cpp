#include <gtest/gtest.h>

#include "data/in_use_message.h"

TEST(InUseMessage, OneWordingForTablesAndRecords) {
    EXPECT_EQ(TableInUseMessage(QStringLiteral("Proveedores.DBF")),
              QStringLiteral(u"La tabla Proveedores.DBF está en uso; intente más tarde"));
    EXPECT_EQ(RecordInUseMessage(), QStringLiteral(u"El registro está en uso; intente más tarde"));
}

TEST(InUseMessage, LockFailuresTakeTheWordingOtherFailuresKeepTheirMessage) {
    const QString file = QStringLiteral("MenuMaster.DBF");
    EXPECT_EQ(LockFailureMessage(core::Status::Locked(QStringLiteral("x")), LockKind::kTable, file),
              TableInUseMessage(file));
    EXPECT_EQ(LockFailureMessage(core::Status::Locked(QStringLiteral("x")), LockKind::kRecord, file),
              RecordInUseMessage());
    EXPECT_EQ(LockFailureMessage(core::Status::IoError(QStringLiteral("disco lleno")),
                                 LockKind::kRecord, file),
              QStringLiteral("disco lleno"));
    EXPECT_TRUE(LockFailureMessage(core::Status::Ok(), LockKind::kTable, file).isEmpty());
}
