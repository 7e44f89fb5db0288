#pragma once

#include <map>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "data/shared_servers.h"
#include "data/shipped_files.h"
#include "platform/notify/notifier.h"
#include "test_support.h"
#include "told_by_window.h"

// A fresh data folder made current for the test (tables are opened by bare file names), with
// the shared servers closed again afterwards.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }
    void TearDown() override {
        CIERRABD();
        if (GDBPROVEEDORES) (void)GDBPROVEEDORES->Close();
        GDBPROVEEDORES.reset();
        QDir::setCurrent(m_previous);
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString folder() const { return m_dir.path(); }

    // Copies the tables that ship with the program into the folder.
    void CopyShipped() {
        CopyShippedFiles(testing_support::ResourcesDir() + QStringLiteral("/shipped"), folder());
    }

    // Every file of the folder with its bytes.
    std::map<QString, QByteArray> Snapshot() const {
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(folder()).entryList(QDir::Files)) {
            QFile f(path(name));
            if (f.open(QIODevice::ReadOnly)) files[name] = f.readAll();
        }
        return files;
    }

    notify::RecordingNotifier m_notifier;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
