// The menu window's data side: the list of saved menus, loading one, starting a new one,
// saving, and the terminate button.

#include <QDateTime>
#include "platform/gui/tab_control.h"

#include "data/fault_text.h"
#include "data/lookup_lists.h"
#include "data/quantities.h"
#include "menus/menu_window/bbrowserpme.h"
#include "menus/menu_window/comidadet.h"
#include "menus/menu_window/pantmenu.h"
#include "menus/store/menu_rows.h"
#include "platform/core/trailing_blanks.h"
#include "platform/grid/b_browser.h"
#include "platform/notify/notifier.h"
#include "platform/rows/b_array_server.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/runtime_settings.h"
#include "shell/button_refusal.h"
#include "shell/answer_boxes.h"

MenuStore PANTMENU::Store() const {
    return MenuStore({m_t.ingreds.get(), m_t.personal.get(), m_t.master.get(), m_t.detail.get(),
                      nullptr, m_t.recipeLines.get(), m_t.recipes.get()});
}

std::optional<double> PANTMENU::RecipePortionGrams(double key) {
    RecipePortions portions(m_t.ingreds.get(), m_t.personal.get(), m_t.recipeLines.get(),
                            m_t.recipes.get());
    const std::optional<RecipePortion> portion = portions.Of(key);
    if (!portion) return std::nullopt;
    return portion->grams;
}

void PANTMENU::TABLAMENU() {
    if (!m_list) return;
    m_list->Use(Store().ListRows());
    if (grid::bBrowser* grid = BRTABLA()) grid->Refresh();
}

void PANTMENU::Show() {
    if (!LFORMA && m_list) TABLAMENU();
    PAGINA2::Show();
}

void PANTMENU::BROWMENU() {
    grid::bBrowser* grid = BRTABLA();
    if (!grid) return;
    grid->Use(m_list.get());
    ShowAsNutrientTable(*grid);
    for (int i = 1; i <= int(GENCABEZADOS.size()); ++i) {
        if (grid::bDataColumn* column = grid->GetOpenColumn(i)) {
            column->SetCaption(GENCABEZADOS[i - 1]);
            if (i <= GANCHOS.size()) column->SetWidth(GANCHOS[i - 1]);
        }
    }
    grid->Recalculate();
}

void PANTMENU::SELECCIONA() {
    grid::bBrowser* grid = BRTABLA();
    const int64_t recNo = grid ? grid->CurrentRecNo() : 0;
    qint64 n = 0;
    if (recNo > 0 && recNo <= m_list->LastRec()) {
        n = qint64(VALOR(m_list->rows()[size_t(recNo - 1)][0]));
    }
    if (n == 0) {
        // As with "Nuevo": the list offers no menu to open.
        TellWhy(NothingSelectedText(QStringLiteral(u"menú"), false, QStringLiteral("abrir")) +
                    QStringLiteral(u"\nSe empieza un menú nuevo."),
                Caption());
        NUEVO();
        return;
    }
    NNUMMENU = n;
    F2MMENU(n);
    Hide();
    FORMA();
    Show();
}

void PANTMENU::HandRows(const std::vector<grid::Rows>& meals, const grid::Rows& summary) {
    for (size_t i = 0; i < ASERVIDORES.size() && i < meals.size(); ++i) {
        if (!ASERVIDORES[i]) continue;
        ASERVIDORES[i]->Use(meals[i]);
        ASERVIDORES[i]->Refresh();
    }
    if (SERVIDORRESUMEN) {
        SERVIDORRESUMEN->Use(summary);
        SERVIDORRESUMEN->Refresh();
    }
    ++m_changes;
}

void PANTMENU::F2MMENU(qint64 nMenu) {
    const QStringList titles = ATITS.mid(0, NTOTCOMIDAS);
    const LoadedMenu menu = Store().Load(nMenu, titles);
    SetCMENU(core::WithoutTrailingBlanks(menu.name));
    CMENUANT = CMENU();
    NNUMCOMENSALES = menu.diners;
    DFECHA = menu.date;
    CHORA = menu.time;
    m_stamp = menu.stamp;
    HandRows(menu.meals, menu.summary);
    LMODIFICADO = false;
}

void PANTMENU::NUEVO() {
    NNUMCOMENSALES = 1;
    NNUMMENU = 0;
    CMENUANT.clear();
    SetCMENU(QString());
    LYAPREGUNTO = false;
    const grid::Rows blank = BlankMealRows(xbase::Value(0), 0);
    grid::Rows summary;
    for (int i = 0; i < NTOTCOMIDAS; ++i) summary.push_back(SummaryRow(ATITS.value(i), Totals()));
    summary.push_back(SummaryRow(QStringLiteral("Total"), Totals()));
    HandRows(std::vector<grid::Rows>(ASERVIDORES.size(), blank), summary);
    LMODIFICADO = false;
    // A new menu begins with its dishes, whatever page the last menu was left on.
    SelectPage(0);
    PAGINA2::NUEVO();
}

Totals PANTMENU::CALCULADIETAS(int nMeal) {
    if (nMeal < 1 || nMeal > int(ASERVIDORES.size()) || !ASERVIDORES[size_t(nMeal - 1)]) {
        return Totals(kTotalsSize, 0.0);
    }
    core::Result<Totals> totals = Store().MealTotals(ASERVIDORES[size_t(nMeal - 1)]->rows());
    if (!totals.ok()) {
        // The one message of a meal that cannot be weighed: the unit to correct, or the table
        // that cannot be read.
        notify::CurrentNotifier().Error(FaultText(totals.status()), QStringLiteral(u"Menús"));
        return Totals();
    }
    return std::move(totals).value();
}

bool PANTMENU::PBGUARDAR() {
    if (IsMealPage(m_tabs->currentIndex())) REPASA();
    if (!LMODIFICADO) return NothingToSave();
    // Blanks around a name would print; the save refuses a blank one.
    const QString name = CMENU().trimmed();
    if (!name.isEmpty()) SetCMENU(name);
    MenuDraft draft;
    draft.number = NNUMMENU;
    draft.name = name;
    draft.diners = NNUMCOMENSALES;
    draft.date = DFECHA;
    draft.time = CHORA;
    draft.stamp = m_stamp;
    bool anyDish = false;
    for (grid::bArrayServer* rows : ASERVIDORES) {
        if (rows) (void)rows->Commit();
        draft.meals.push_back(rows ? rows->rows() : grid::Rows());
        for (const grid::Row& row : draft.meals.back()) anyDish = anyDish || !IsEmptyMealRow(row);
    }
    // A menu without a single dish is most likely one whose dishes were typed where they did
    // not land; the cook says whether it is meant so. A nameless one is refused by the save.
    if (!anyDish && !name.isEmpty() &&
        !notify::CurrentNotifier().AskYesNo(
            QStringLiteral(u"El menú \"%1\" no tiene ningún platillo. ¿Desea guardarlo así?")
                .arg(name),
            QStringLiteral(u"Menús"))) {
        return false;
    }
    const SaveAnswer saved = Store().Save(draft, xbase::Now());
    NNUMMENU = draft.number;
    if (!saved) {
        // The menu keeps what the user typed.
        ShowSaveAnswer(saved, QStringLiteral(u"Menús"));
        return false;
    }
    DFECHA = draft.date;
    CHORA = draft.time;
    m_stamp = draft.stamp;
    // The pages show their lines as stored, each weighed again by the save (a recipe's portion
    // by its lines).
    for (size_t i = 0; i < ASERVIDORES.size() && i < draft.meals.size(); ++i) {
        grid::bArrayServer* rows = ASERVIDORES[i];
        if (!rows || rows->rows() == draft.meals[i]) continue;
        const int64_t at = rows->RecNo();
        rows->Use(draft.meals[i]);
        rows->GoTo(at);
        rows->Refresh();
    }
    // The name as saved is the one a later rename is asked against.
    CMENUANT = draft.name;
    TABLAMENU();
    LMODIFICADO = false;
    return true;
}
