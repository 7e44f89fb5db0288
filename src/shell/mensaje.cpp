#include "shell/mensaje.h"

#include "data/backup.h"
#include "platform/xbase/runtime_settings.h"
#include "resources/shell_templates.h"
#include "shell/rpreport2.h"

MENSAJE::MENSAJE(gui::Window* oOwner) : gui::DialogWindow(oOwner, &kMensaje, true) {}

void MENSAJE::CONTINUAR() {
    RunBackup(DataFolder(), xbase::Now().date());
    EndDialog(0);
}
