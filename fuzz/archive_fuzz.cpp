// Archives: the input is a ZIP file from which a restore lists and extracts every entry into
// a fresh folder, limited to 16 MiB. Any status will do; a crash, a hang, a sanitizer report
// or a file written outside the folder is a fault.
#include <cstdlib>

#include "fuzz_support.h"
#include "platform/archive/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString folder = fuzz::FreshFolder();
    const QString zip = folder + QStringLiteral("/TlSA261214.zip");
    const QString target = folder + QStringLiteral("/datos");
    QDir().mkpath(target);
    fuzz::WriteFile(zip, fuzz::Bytes(data, size));
    (void)archive::ListEntries(zip);
    archive::ExtractOptions options;
    options.maxTotalBytes = 16 << 20;
    auto written = archive::ExtractFiles(zip, target, {QStringLiteral("*")}, options);
    // Only the archive and the target folder may be in the scratch folder afterwards.
    const QStringList left =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (left.size() != 2) std::abort();
    if (!written.ok() &&
        !QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty()) {
        std::abort();  // a failed extraction leaves the folder as it was: empty
    }
    return 0;
}
