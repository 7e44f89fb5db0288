/*
 * Builds the refusal texts and shows them in an information box; CanAct shows one just when its
 * condition fails and passes the condition back.
 */
#include "shell/button_refusal.h"

#include "platform/notify/notifier.h"

bool CanAct(bool canAct, const QString& why, const QString& caption) {
    if (!canAct) TellWhy(why, caption);
    return canAct;
}

void TellWhy(const QString& why, const QString& caption) {
    notify::CurrentNotifier().Message(why, caption, notify::Icon::kInformation);
}

QString NothingSelectedText(const QString& thing, bool feminine, const QString& action,
                            const QString& startWith) {
    // With "proveedor", false, "borrar" and "Nuevo" the first line reads "No hay ningún proveedor
    // seleccionado para borrar." and the second "Para empezar uno, oprima "Nuevo"."
    QString text = (feminine ? QStringLiteral(u"No hay ninguna %1 seleccionada para %2.")
                             : QStringLiteral(u"No hay ningún %1 seleccionado para %2."))
                       .arg(thing, action);
    if (!startWith.isEmpty()) {
        text += QStringLiteral(u"\nPara empezar %1, oprima \"%2\".")
                    .arg(feminine ? QStringLiteral("una") : QStringLiteral("uno"), startWith);
    }
    return text;
}

QString NothingToSaveText() { return QStringLiteral(u"No hay cambios que guardar."); }
