#pragma once

#include "platform/notify/prompter.h"

namespace gui {

// The real file, folder, print and printer dialogs behind notify::Prompter.
class DialogPrompter : public notify::Prompter {
public:
    QString Ask(const notify::FileRequest& request) override;
};

}  // namespace gui
