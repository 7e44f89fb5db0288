#pragma once

#include "platform/gui/dialog_template.h"

// "MsgError": the error message dialog: the message box above, the command box below, and
// the default button "OK" at the foot.
extern const gui::DialogTemplate kMsgErrorTemplate;
