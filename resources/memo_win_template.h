#pragma once

#include "platform/gui/dialog_template.h"

// "_MemoWin": the memo editing dialog (a sizeable pop-up with caption, system menu and
// maximise box): discard and save buttons under a multi-line editor.
extern const gui::DialogTemplate kMemoWinTemplate;
