#pragma once

#include <memory>

#include <QString>

#include "data/notices.h"
#include "data/save_answer.h"
#include "data/schema.h"
#include "platform/xbase/db_server.h"

// The one place a window shows what came back from below it. Below the windows nothing tells
// the user anything: saves, deletes and writes answer (SaveAnswer), commands hand back their
// notices (Notices), and the window that asked shows each once.

// A refused answer in an error box titled `title`, an in-use one in a warning box (nothing is
// wrong; the user tries again once the other user is done); a saved one shows nothing.
void ShowSaveAnswer(const SaveAnswer& answer, const QString& title);

// Each notice in its own box, in order.
void ShowNotices(const Notices& notices);

// OpenSharedTable (data/shared_servers.h), with its failure shown in an error box naming the
// table (caption "Talvenora SA"); nullptr then.
std::unique_ptr<xbase::DbServer> OpenSharedTableOrShow(const QString& fileName,
                                                       const QString& tag = {});
std::unique_ptr<xbase::DbServer> OpenSharedTableOrShow(ProgramTable table,
                                                       const QString& tag = {});
