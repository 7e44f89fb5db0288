/*
 * Checks a version reader against small libraries built for the tests. The helpers turn a library
 * name into a path and keep that library loaded for one scope. The tests then build a reader on
 * the path and compare its numbers with the library present, absent or unable to answer.
 */
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "shell/windllversion.h"

namespace {

QString TestLib(const char* name) {
    return QStringLiteral(TALVENORA_TEST_LIBS_DIR "/lib%1.so").arg(QLatin1String(name));
}

// Loads a library for the length of a test.
class Loaded {
public:
    // RTLD_LOCAL keeps the symbols out of the global lookup, so a library without a version
    // function cannot seem to have one through another library loaded beside it.
    explicit Loaded(const QString& path)
        : m_handle(::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) {}
    // Gives back the reference from dlopen; without it the library could still be resident when
    // the next test expects it absent.
    ~Loaded() {
        if (m_handle) ::dlclose(m_handle);
    }
    bool ok() const { return m_handle != nullptr; }

private:
    void* m_handle;
};

TEST(WinDllVersion, ReadsTheVersionOfALoadedLibrary) {
    const QString path = TestLib("tv_version_lib");
    Loaded lib(path);
    ASSERT_TRUE(lib.ok()) << ::dlerror();
    WINDLLVERSION version(path);
    EXPECT_EQ(version.DLL(), path);
    EXPECT_EQ(version.MAJORVERSION(), 6u);
    EXPECT_EQ(version.MINORVERSION(), 1u);
    EXPECT_EQ(version.BUILD(), 7601u);
    EXPECT_EQ(version.PLATFORMID(), 2u);
    EXPECT_TRUE(version.ISWINNT());
    // Also by the file name it was loaded under.
    EXPECT_EQ(WINDLLVERSION(QStringLiteral("libtv_version_lib.so")).BUILD(), 7601u);
}

TEST(WinDllVersion, NeverLoadsALibraryForTheReading) {
    const QString path = TestLib("tv_version_lib");
    {
        WINDLLVERSION version(path);
        EXPECT_EQ(version.MAJORVERSION(), 0u);
        EXPECT_EQ(version.MINORVERSION(), 0u);
        EXPECT_EQ(version.BUILD(), 0u);
        EXPECT_EQ(version.PLATFORMID(), 0u);
        EXPECT_FALSE(version.ISWINNT());
    }
    // RTLD_NOLOAD yields a handle only for a library already resident, so null shows that the
    // reader, now destroyed, left nothing loaded.
    EXPECT_EQ(::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD), nullptr)
        << "the reader left the library loaded";
}

TEST(WinDllVersion, KeepsItsNumbersWhenTheLibraryCannotAnswer) {
    struct Case {
        const char* name;
        const char* lib;
    } cases[] = {
        {"no version function", "tv_plain_lib"},
        {"the function reports a failure", "tv_refusing_version_lib"},
    };
    const QString good = TestLib("tv_version_lib");
    Loaded goodLib(good);
    ASSERT_TRUE(goodLib.ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded lib(TestLib(c.lib));
        ASSERT_TRUE(lib.ok()) << ::dlerror();
        EXPECT_EQ(WINDLLVERSION(TestLib(c.lib)).MAJORVERSION(), 0u);

        WINDLLVERSION version(good);  // read once, then pointed at the other library
        // The reader takes the new path, but a failed reading leaves 6 and 7601 from the first
        // library in place.
        EXPECT_EQ(version.DLL(TestLib(c.lib)), TestLib(c.lib));
        EXPECT_EQ(version.MAJORVERSION(), 6u);
        EXPECT_EQ(version.BUILD(), 7601u);
    }
    EXPECT_EQ(WINDLLVERSION().DLL(), QString());
}

}  // namespace
