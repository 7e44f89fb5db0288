// A real fault of the engine reaches the cook in Spanish through the program's own start and
// windows: a table another program holds, a damaged table header, a missing memo file, a
// damaged index page of a table another copy holds, a record gone from under a window. The
// messages name the table and, where known, the record or the position of the damage, and
// carry no word of the engine's English.

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "data/lock_rule.h"
#include "platform/gui/menu.h"
#include "platform/xbase/db_server.h"
#include "purchasing/pproveedores.h"
#include "shell/standard_shell_window.h"
#include "started_program.h"
#include "table_holder.h"
#include "test_support.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// Words of the engine's English messages that a cook must never read.
QString EnglishWord(const QString& text) {
    static const QRegularExpression kWords(
        QStringLiteral("\\b(in use|record|page|offset|file|failed|cannot|not found|damaged|"
                       "locked|memo|index|table|journal|no such|write|read|opened|tag)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return kWords.match(text).captured(0);
}

// The data folder's file of `name` whatever the case it was created in.
QString FileIn(const QString& folder, const QString& name) {
    for (const QString& e : QDir(folder).entryList(QDir::Files)) {
        if (e.compare(name, Qt::CaseInsensitive) == 0) return QDir(folder).filePath(e);
    }
    return QDir(folder).filePath(name);
}

void PressButton(gui::Window* w, const char* name) {
    auto* b = qobject_cast<QPushButton*>(w->Control(QLatin1String(name)));
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
    DrainEvents();
}

// Supplier "COCO" at record 2, opened for editing in "Proveedores"; then another program
// cuts the table back to its first record, and "Aceptar" saves.
void SaveASupplierCutFromUnderTheWindow(StartedProgram& program) {
    const QString table = FileIn(program.folder(), QStringLiteral("Proveedores.DBF"));
    {
        xbase::DbServer t;
        ASSERT_TRUE(t.Open(table).ok());
        ASSERT_TRUE(t.Append().ok());
        ASSERT_TRUE(t.FieldPut(u"NUMERO", 2).ok());
        ASSERT_TRUE(t.FieldPut(u"NCorto", QStringLiteral("COCO")).ok());
        ASSERT_TRUE(t.Unlock().ok());
        ASSERT_TRUE(t.Close().ok());
    }
    program.shell()->PPROVEEDORES();
    DrainEvents();
    auto* w = dynamic_cast<PPROVEEDORES*>(program.shell()->OPROVEEDORES.data());
    ASSERT_NE(w, nullptr);
    w->SetCBUSCAR(QStringLiteral("COCO"));
    PressButton(w, "PEDITAR");
    ASSERT_TRUE(w->InFormView());
    QByteArray bytes = ReadFileBytes(table);
    const int headerLength = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
    const int recordLength = uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8;
    bytes[4] = 1;  // one record counted, one record left
    bytes.truncate(headerLength + recordLength);
    bytes.append('\x1a');
    WriteFileBytes(table, bytes);
    PressButton(w, "PACEPTAR");
}

class EngineFaults : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedPause = SetLockPause([](int) {});
        ASSERT_TRUE(m_data.isValid());
        StartedProgram first(m_data.path());
        first.Start();
    }
    void TearDown() override { SetLockPause(m_savedPause); }

    QTemporaryDir m_data;
    LockPause m_savedPause;
};

TEST_F(EngineFaults, EachFaultIsToldInSpanishNamingWhatIsAtFault) {
    struct Case {
        const char* name;
        // Damages or holds what the case needs before the start.
        std::function<void(const QString& folder, TableHolder&)> before;
        // What the cook does once the program has started.
        std::function<void(StartedProgram&, TableHolder&)> act;
        QString expected;  // in one of the texts shown
    };
    const Case cases[] = {
        {"a table another program holds",
         {},
         [](StartedProgram& p, TableHolder& holder) {
             ASSERT_TRUE(holder.Hold(FileIn(p.folder(), QStringLiteral("TlComidas.DBF")),
                                     QStringLiteral("exclusive")));
             p.shell()->menu()->Choose(26690);  // "Define Comidas"
             DrainEvents();
         },
         QStringLiteral(u"La tabla TlComidas.DBF está en uso; intente más tarde")},
        {"a damaged header of the general data",
         [](const QString& folder, TableHolder&) {
             WriteFileBytes(FileIn(folder, QStringLiteral("TalvenoraSA.DBF")),
                            QByteArray("\x03\x7a\x0c\x11", 4) + QByteArray(40, '\xff'));
         },
         [](StartedProgram& p, TableHolder&) {
             p.shell()->menu()->Choose(26693);  // the general-data window
             DrainEvents();
         },
         QStringLiteral(u"La tabla TalvenoraSA.DBF está dañada")},
        {"a recipe master without its memo file",
         [](const QString& folder, TableHolder&) {
             ASSERT_TRUE(QFile::remove(FileIn(folder, QStringLiteral("TlRecetasMast.fpt"))));
         },
         {},
         QStringLiteral(u"Falta el archivo de textos TlRecetasMast.fpt de la tabla "
                        u"TlRecetasMast.DBF")},
        {"a damaged index page of a table another copy holds",
         [](const QString& folder, TableHolder& holder) {
             ASSERT_TRUE(holder.Hold(FileIn(folder, QStringLiteral("Proveedores.DBF")),
                                     QStringLiteral("shared")));
             QByteArray bag = ReadFileBytes(FileIn(folder, QStringLiteral("Proveedores.CDX")));
             bag[2] = '\x7f';  // the root of the tag directory
             WriteFileBytes(FileIn(folder, QStringLiteral("Proveedores.CDX")), bag);
         },
         {},
         QStringLiteral(u"El índice Proveedores.CDX está dañado (página en la posición")},
        {"a supplier's record gone from under its window",
         {},
         [](StartedProgram& p, TableHolder&) { SaveASupplierCutFromUnderTheWindow(p); },
         QStringLiteral(u"La tabla Proveedores.DBF está dañada (registro 2)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on its own copy of the first start's folder.
        QTemporaryDir data;
        ASSERT_TRUE(data.isValid());
        for (const QString& name : QDir(m_data.path()).entryList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(QDir(m_data.path()).filePath(name),
                                    QDir(data.path()).filePath(name)));
        }
        TableHolder holder;
        if (c.before) c.before(data.path(), holder);
        QStringList told;
        {
            StartedProgram program(data.path());
            program.Start();
            ASSERT_NE(program.shell(), nullptr);
            if (c.act) c.act(program, holder);
            told = program.notifier().texts();
            for (const auto& e : program.notifier().entries()) told << e.caption;
            program.End();
        }
        bool found = false;
        for (const QString& text : told) {
            found = found || text.contains(c.expected);
            EXPECT_TRUE(EnglishWord(text).isEmpty())
                << EnglishWord(text).toStdString() << " in: " << text.toStdString();
        }
        EXPECT_TRUE(found) << told.join(u'|').toStdString();
    }
}

}  // namespace
