// Saving and deleting a recipe from the recipe window.
#include "data/shared_servers.h"
#include "platform/notify/notifier.h"
#include "platform/rows/b_array_server.h"
#include "recipes/bmybrowser.h"
#include "recipes/core/recipe_save.h"
#include "recipes/precetas.h"
#include "shell/unsaved_edits.h"
#include "shell/answer_boxes.h"

namespace {

void ShowError(const QString& text) {
    if (!text.isEmpty()) notify::CurrentNotifier().Error(text, QStringLiteral("Recetas"));
}

}  // namespace

std::optional<RecipeStore> PRECETAS::Store() const {
    if (!GDBINGRED || !GDBPERSONAL) {
        ShowError(QStringLiteral(u"El catálogo de ingredientes no está abierto."));
        return std::nullopt;
    }
    return RecipeStore{*m_tables.master, *m_tables.lines, *m_tables.steps, *GDBINGRED,
                       *GDBPERSONAL};
}

RecipeDraft PRECETAS::FormDraft() const {
    RecipeDraft draft;
    draft.number = NNUMRECETA;
    draft.record = NREGISTRO;
    draft.name = CNOMBRE();
    draft.category = CATEGORIA();
    draft.portions = NPORCION().number();
    draft.prepMinutes = NTPREP();
    draft.cookMinutes = NTCOCC();
    draft.cooked = COCINADO();
    draft.ingredients = IngredientRows();  // open cell edits are finished first
    draft.steps = StepRows();
    return draft;
}

bool PRECETAS::FormChanged() const { return !(FormDraft() == m_shown); }

bool PRECETAS::MayLeaveForm() {
    if (!m_edicion || !FormChanged()) return true;
    return MayDropEdits(*this, QStringLiteral("Recetas"), [this] { return GUARDAR(); });
}

bool PRECETAS::GUARDAR(bool lFlag) {
    (void)lFlag;
    std::optional<RecipeStore> store = Store();
    if (!store) return false;
    RecipeDraft draft = FormDraft();
    draft.loaded = m_loaded;
    SaveOutcome saved = SaveRecipe(*store, std::move(draft));
    if (!saved.answer.saved()) {
        // The form keeps what the user typed.
        ShowSaveAnswer(saved.answer, QStringLiteral("Recetas"));
        return false;
    }
    NNUMRECETA = saved.number;
    NREGISTRO = saved.record;
    SetCNOMBRE(CNOMBRE().trimmed());  // the name as stored
    m_loaded = std::move(saved.stamp);
    m_ingredTable->Use(std::move(saved.ingredients));
    m_ingredTable->Refresh();
    OBROWSER()->Refresh();
    m_shown = FormDraft();
    ShowNotices(saved.told);
    // The recipe is saved; what uses it and could not follow is told, not refused.
    if (!saved.dependents.isEmpty()) {
        notify::CurrentNotifier().Message(saved.dependents, QStringLiteral("Recetas"),
                                          notify::Icon::kWarning);
    }
    return true;
}

void PRECETAS::BORRAR(int64_t nRecord) {
    std::optional<RecipeStore> store = Store();
    if (!store) return;
    BMYBROWSER* list = OBROWSER();
    list->SuspendNotification();
    Notices told;
    const SaveAnswer answer = DeleteRecipe(*store, nRecord, told);
    // The recipe after the deleted one in name order becomes current.
    if (m_tables.master->GoTo(nRecord)) (void)m_tables.master->Skip(1);
    list->ResetNotification();
    list->Refresh();
    list->Redraw();
    // A grid given the focus without a current row would make its first row current.
    if (list->CurrentRecNo() > 0) list->setFocus();
    ShowSaveAnswer(answer, QStringLiteral("Recetas"));
    ShowNotices(told);
}
