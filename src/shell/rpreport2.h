#pragma once

#include "platform/report/rp_report.h"

// The report class through which the recipe, menu and weekly windows print: the engine's
// own, except that after a preview the data folder is the current folder again (dialogs of
// the preview may have changed it).
class RPREPORT2 : public report::RpReport {
public:
    using report::RpReport::RpReport;

    bool PrintPreview(const QString& jobName, const QString& printFile, const QString& title,
                      const QString& message, bool unused = false) override;
};

// The data folder: the working folder at start, made current again after previews.
QString DataFolder();
void SetDataFolder(const QString& folder);
