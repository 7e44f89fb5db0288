/*
 * Builds and runs the menu window, which switches between a list of menus and the tabbed form of
 * one menu. Create opens the tables one after another, so the window is made only when it can have
 * them all. POSTINIT reads the meal types, makes a page for each plus the summary and report
 * pages, and then sets up the list. Meal pages register their rows in ASERVIDORES and report edits
 * through MarkModified, and leaving such a page first commits its open cell edit.
 */
#include "menus/menu_window/pantmenu.h"

#include <QEvent>
#include <QLineEdit>

#include "data/amount_rules.h"
#include "data/fault_text.h"
#include "data/schema.h"
#include "data/schema_fields.h"
#include "data/shared_servers.h"
#include "menus/meal_types/meal_types.h"
#include "menus/menu_window/bbrowserpme.h"
#include "menus/menu_window/comidadet.h"
#include "menus/menu_window/menu_pages_template.h"
#include "menus/menu_window/menureps.h"
#include "menus/menu_window/resumen.h"
#include "menus/store/menu_rows.h"
#include "platform/grid/b_browser.h"
#include "platform/gui/owner_alignment.h"
#include "platform/gui/tab_control.h"
#include "platform/gui/window_events.h"
#include "platform/notify/notifier.h"
#include "platform/rows/b_array_server.h"
#include "platform/xbase/db_server.h"
#include "shell/change_my_dialog.h"
#include "shell/standard_shell_menu.h"
#include "shell/standard_shell_window.h"
#include "shell/window_layout.h"
#include "shell/answer_boxes.h"

namespace {

// The page symbol of meal page n (2 to 99): "Pagina02" ... "Pagina99".
QString PageSymbol(int n) {
    // Adding 100 and keeping the last two digits pads the number: 2 becomes 102 and then "02", and
    // 12 becomes 112 and then "12".
    return QStringLiteral("Pagina") + QString::number(n + 100).right(2);
}

}  // namespace

const std::vector<MenuReport>& PANTMENU::AREPORTES() {
    // The order matters: the report page takes the row position as the report number, and the code
    // that runs a report tests these same numbers for title, paper and purchase list.
    static const std::vector<MenuReport> kReports = {
        {1, QStringLiteral(u"Aportación Nutrimental"), QStringLiteral("MenuAporNutrim.rpt")},
        {2, QStringLiteral("Platillos"), QStringLiteral("MenuPlatillos.rpt")},
        {3, QStringLiteral(u"Ingredientes - Almacén"), QStringLiteral("MenuAlmacen.rpt")},
        {4, QStringLiteral("Ingredientes - Compras"), QStringLiteral("MenuCompras.rpt")},
        {5, QStringLiteral("Costos"), QStringLiteral("MenuCostos.rpt")},
    };
    return kReports;
}

gui::Window* PANTMENU::Create(gui::Window* oOwner) {
    MenuWindowTables t;
    t.comidas = OpenMealTypesShared();
    // Each table is checked before the next one is opened, so the first that cannot be had ends
    // the attempt.
    if (!t.comidas) return nullptr;
    t.ingreds = OpenSharedTableOrShow(GBASEINGRED);
    if (!t.ingreds) return nullptr;
    t.personal = OpenSharedTableOrShow(ProgramTable::kPersonal);
    if (!t.personal) return nullptr;
    t.master = OpenSharedTableOrShow(ProgramTable::kMenuMaster, QStringLiteral("Principal"));
    if (!t.master) return nullptr;
    t.detail = OpenSharedTableOrShow(ProgramTable::kMenuDetail, QStringLiteral("Principal"));
    if (!t.detail) return nullptr;
    t.recipeLines = OpenSharedTableOrShow(ProgramTable::kTlRecetasIng, QStringLiteral("RECETA"));
    if (!t.recipeLines) return nullptr;
    t.recipes = OpenSharedTableOrShow(ProgramTable::kTlRecetasMast, QStringLiteral("NUMERO"));
    if (!t.recipes) return nullptr;
    return new PANTMENU(oOwner, std::move(t));
}

PANTMENU::PANTMENU(gui::Window* oOwner, MenuWindowTables tables)
    : PAGINA2(oOwner, &kPantMenu,
              {QStringLiteral("CMENU"), QStringLiteral(u"Menús"),
               QStringLiteral(u"¿Desea modificar el Nombre del Menú?"),
               QStringLiteral(u"Nombre del Menú"), &STANDARDSHELLWINDOW::OMENUS}),
      m_t(std::move(tables)) {
    // The tab control must be found before POSTINIT, which hides it and adds the pages to it.
    m_tabs = qobject_cast<gui::TabControl*>(Control(QStringLiteral("TCOMIDADET")));
    SetCaption(QStringLiteral(u"Menús"));
    SetMenu(std::make_unique<STANDARDSHELLMENU>(this));
    POSTINIT();
    GrowGridsWithWindow(*this, {{"TCOMIDADET", 1.0}}, {"BRTABLA"});
    // The list's own buttons stand at its right.
    for (const char* name : {"NUEVO", "SELECCIONA"}) {
        gui::AddAlign(*this, Control(QString::fromLatin1(name)), gui::kAlignX);
    }
}

PANTMENU::~PANTMENU() {
    // The pages go first, while the window they call is still whole.
    delete m_tabs;
    m_tabs = nullptr;
    for (auto* server : {&m_t.personal, &m_t.ingreds, &m_t.master, &m_t.detail, &m_t.comidas,
                         &m_t.recipeLines, &m_t.recipes}) {
        if (*server) (void)(*server)->Close();
    }
}

void PANTMENU::POSTINIT() {
    CHANGEMYDIALOG(this, true, false, false);
    // The meal types come first: they fix the number of pages and of the ASERVIDORES slots that
    // the pages fill.
    ReadMealTypes();
    m_tabs->hide();
    BuildPages();
    FillControls();
    m_list = std::make_unique<grid::bArrayServer>(grid::Rows(), MenuListFields());
    TABLAMENU();
    BROWMENU();
    // Connected only once the pages are in place, so that building them does not run TabChanged.
    // The current tab is then noted as the first one that can be left.
    connect(m_tabs, &gui::TabControl::currentChanged, this, &PANTMENU::TabChanged);
    m_currentTab = m_tabs->currentIndex();
    m_tabs->show();
    // The window starts on the list, so this hides the tabs again.
    TABLA();
}

void PANTMENU::ReadMealTypes() {
    xbase::DbServer& t = *m_t.comidas;
    // The reading order decides the pages: the first record becomes meal page 1, the second meal
    // page 2 and so on. A failed move ends the loop just as the end of the table does.
    for (bool more = t.GoTop(); more && !t.Eof(); more = t.Skip()) {
        ACOMENSALES.push_back({t.FieldGet(meal_field::kComida.position).string().trimmed(),
                               int(t.FieldGet(meal_field::kComensales.position).number()),
                               int(t.FieldGet(meal_field::kNumero.position).number())});
    }
    // An empty table still gives one meal page, as the end of the table reads.
    if (ACOMENSALES.empty()) ACOMENSALES.push_back({QString(), 0, 0});
    NTOTCOMIDAS = int(ACOMENSALES.size());
    // One empty slot for each meal. They must exist before the pages are built, because
    // SetMealServer ignores a position beyond the last slot.
    ASERVIDORES.assign(size_t(NTOTCOMIDAS), nullptr);
}

// Symbols and titles are added in step with the tabs, so one index serves all three; IsMealPage
// relies on this.
void PANTMENU::AddPage(gui::Window* page, const QString& symbol, const QString& caption) {
    page->widget()->setObjectName(symbol);
    m_tabs->AppendTab(symbol, caption, page);
    ATABSR.push_back(symbol);
    ATITS.push_back(caption);
}

void PANTMENU::BuildPages() {
    for (int n = 1; n <= NTOTCOMIDAS; ++n) {
        // The page's constructor calls SetMealServer on this window, so slot n - 1 is filled
        // before the page itself is added.
        auto* page = new COMIDADET(this, n);
        m_mealPages.push_back(page);
        AddPage(page, n == 1 ? QStringLiteral("COMIDADET") : PageSymbol(n),
                ACOMENSALES[size_t(n - 1)].name);
    }
    // Summary and reports must stay the last two pages, in this order; with 5 meals they are pages
    // 6 and 7.
    m_summaryPage = new RESUMEN(this);
    AddPage(m_summaryPage, QStringLiteral("RESUMEN"), QStringLiteral("Resumen"));
    m_reportPage = new MENUREPS(this, NTOTCOMIDAS + 2);
    AddPage(m_reportPage, QStringLiteral("REPORTES"), QStringLiteral("Reportes"));
    m_tabs->setCurrentIndex(0);
}

void PANTMENU::FillControls() {
    for (const char* name : {"TXTMENU", "CMENU", "TCOMIDADET", "BRTABLA", "NUEVO",
                             "SELECCIONA", "PBSIGUIENTE", "PBANTERIOR", "PBGUARDAR",
                             "PVISTAPREVIA", "PIMPRIME", "PBCANCELAR"}) {
        // A name without a control is left out, so the entries need not match this list position
        // by position.
        if (QWidget* w = Control(QString::fromLatin1(name))) AMISCONTROLES.emplace_back(w);
    }
}

void PANTMENU::SetMealServer(int position, grid::bArrayServer* server) {
    // Positions count from 1; any outside the meals read from the table is ignored.
    if (position >= 1 && position <= int(ASERVIDORES.size())) {
        ASERVIDORES[size_t(position - 1)] = server;
    }
}

COMIDADET* PANTMENU::MealPage(int position) const {
    return position >= 1 && position <= int(m_mealPages.size())
               ? m_mealPages[size_t(position - 1)]
               : nullptr;
}

grid::bBrowser* PANTMENU::BRTABLA() const {
    return qobject_cast<grid::bBrowser*>(Control(QStringLiteral("BRTABLA")));
}

QString PANTMENU::CMENU() const { return ControlValue(QStringLiteral("CMENU")).toString(); }

void PANTMENU::SetCMENU(const QString& name) { SetControlValue(QStringLiteral("CMENU"), name); }

int PANTMENU::ChosenReport() const { return m_reportPage ? m_reportPage->ChosenReport() : 1; }

// ---- Views ----

void PANTMENU::FORMA() {
    PAGINA2::FORMA();
    m_tabs->show();
    // The page in view decides about the print buttons, as when it is exposed.
    gui::SendWindowEvent(m_tabs->GetSelectedPage(), QStringLiteral("EXPOSE"), {});
}

void PANTMENU::TABLA() {
    PAGINA2::TABLA();
    m_tabs->hide();
}

// The last two tabs are summary and reports: with 3 meals there are 5 tabs, and indexes 0 to 2 are
// meal pages. A negative index also passes, so TabChanged tests for that first.
bool PANTMENU::IsMealPage(int index) const { return index < int(ATABSR.size()) - 2; }

void PANTMENU::REPASA() {
    auto* page = dynamic_cast<COMIDADET*>(m_tabs->GetSelectedPage());
    // The summary page derives from COMIDADET and passes the cast, so it is excluded by itself;
    // the report page already fails the cast.
    if (!page || page == static_cast<COMIDADET*>(m_summaryPage)) return;
    if (BBROWSERPME* grid = page->ODBALIMENTOS()) {
        // The edit is committed before the grid moves; the trip to the bottom and back leaves the
        // page on its first row.
        grid->EditCommit();
        grid->GoBottom();
        grid->GoTop();
    }
}

void PANTMENU::TabChanged(int index) {
    // Leaving a meal page ends its open cell edit into its rows.
    const int left = m_currentTab;
    // The signal carries only the new index, so the page being left is known from the stored one,
    // which has to be read before it is overwritten here.
    m_currentTab = index;
    if (left < 0 || !IsMealPage(left)) return;
    // Tabs count from 0 and meal positions from 1: leaving tab 0 ends the edit of meal page 1.
    if (COMIDADET* page = MealPage(left + 1)) {
        if (BBROWSERPME* grid = page->ODBALIMENTOS()) {
            grid->EditCommit();
            grid->GoBottom();
            grid->GoTop();
        }
    }
}

void PANTMENU::SelectPage(int index) { m_tabs->setCurrentIndex(index); }

void PANTMENU::PBSIGUIENTE() {
    const int p = m_tabs->currentIndex();
    // REPASA works on the selected page, so it must run before the selection moves on.
    if (IsMealPage(p)) REPASA();
    // Past the last tab it goes round to the first: with 7 tabs, index 6 is followed by 0.
    SelectPage(p + 1 < m_tabs->count() ? p + 1 : 0);
}

void PANTMENU::PBANTERIOR() {
    const int p = m_tabs->currentIndex();
    if (IsMealPage(p)) REPASA();
    // Before the first tab comes the last: with 7 tabs, index 0 leads to 6.
    SelectPage(p > 0 ? p - 1 : m_tabs->count() - 1);
}

// ---- Changes ----

void PANTMENU::MarkModified() {
    LMODIFICADO = true;
    // The counter grows with each call, so later changes can be told apart even while the flag is
    // already set.
    ++m_changes;
}

void PANTMENU::DinersEdited(double diners) {
    if (const core::Status st = CheckAmount(diners, QStringLiteral("Comensales")); !st.ok()) {
        // The edit shows the diners it had before the message takes the focus.
        if (m_summaryPage) m_summaryPage->SetNCOMENSALES(NNUMCOMENSALES);
        notify::CurrentNotifier().Error(FaultText(st), QStringLiteral(u"Menús"));
        return;
    }
    // A count of 0, the count already held, or an edit while LFORMA is unset is no change. With
    // 100 held, finishing the field at 100 leaves the menu unmodified, while 80 is stored and
    // marks it.
    if (!LFORMA || diners == 0 || diners == NNUMCOMENSALES) return;
    NNUMCOMENSALES = diners;
    MarkModified();
}

QVariant PANTMENU::EDITCHANGE(const QVariantList& args) {
    const gui::EditEvent* event = gui::EditEvent::From(args);
    // Only the menu's name is watched here; grid edits are marked by COMIDADET and the diners by
    // DinersEdited.
    if (event && event->Control == Control(QStringLiteral("CMENU"))) MarkModified();
    return {};
}

QVariant PANTMENU::EDITFOCUSCHANGE(const QVariantList& args) {
    const gui::EditEvent* event = gui::EditEvent::From(args);
    if (event && event->Control == Control(QStringLiteral("CMENU"))) {
        // Gaining and losing the focus are not told apart here: either event of the name field
        // leads to RenameQuestion, with word of whether NNUMMENU is set.
        RenameQuestion(NNUMMENU != 0, CMENUANT);
    }
    return {};
}
