#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QDate>
#include <QPointer>
#include <QStringList>

#include "data/totals.h"
#include "menus/common/pagina2.h"
#include "menus/purchase_lists/purchase_list.h"
#include "menus/store/menu_store.h"

class COMIDADET;
class MENUREPS;
class RESUMEN;
namespace gui {
class TabControl;
}
namespace grid {
class bArrayServer;
class bBrowser;
}  // namespace grid
namespace xbase {
class DbServer;
}

// One of the menu reports the report page lists.
struct MenuReport {
    int number;
    QString title;
    QString file;
};

// The tables the menu window works on, opened before the window is made.
struct MenuWindowTables {
    std::unique_ptr<xbase::DbServer> comidas;   // "TlComidas.DBF", shared
    std::unique_ptr<xbase::DbServer> ingreds;   // the shipped catalogue
    std::unique_ptr<xbase::DbServer> personal;  // "Personal.DBF"
    std::unique_ptr<xbase::DbServer> master;    // "MenuMaster.DBF"
    std::unique_ptr<xbase::DbServer> detail;    // "MenuDetail.DBF"
    // "TlRecetasIng.DBF" and "TlRecetasMast.DBF": the lines and portions the recipes served as
    // dishes are weighed and costed by.
    std::unique_ptr<xbase::DbServer> recipeLines;
    std::unique_ptr<xbase::DbServer> recipes;
};

// "Menús": the list of saved menus and, in the edit view, a menu's name and a tab control
// with a page per meal type of "TlComidas.DBF" (its dishes), the summary page "Resumen" and
// the report page "Reportes". One window at a time, kept in the main window's slot OMENUS.
//
// The menu reports (the print buttons PVISTAPREVIA and PIMPRIME, the diners dialog, the
// purchase list) are commands of their own: they read AREPORTES, the report page's chosen
// row (ChosenReport), ACOMENSALES and the menu's number, and save first with PBGUARDAR,
// stopping when it answers false.
class PANTMENU : public PAGINA2 {
    Q_OBJECT
public:
    PANTMENU(gui::Window* oOwner, MenuWindowTables tables);
    ~PANTMENU() override;

    // The window when its tables can be had; otherwise the user has been told (a table in
    // use names it) and the answer is nullptr.
    static gui::Window* Create(gui::Window* oOwner);

    // ---- Views ----
    void FORMA() override;
    // In the list view the list is read again first: a recipe or a price saved meanwhile has
    // stored the menus' figures again (the main menu's "&Menús" shows the open window).
    void Show() override;
    void TABLA() override;
    // Ends an open cell edit of the current meal page's grid into its rows.
    void REPASA() override;

    // ---- List and loading ----
    void TABLAMENU();
    void BROWMENU();
    void SELECCIONA();
    void F2MMENU(qint64 nMenu);
    // A blank menu in the edit view, on its first meal page.
    void NUEVO() override;
    void PBSIGUIENTE();
    void PBANTERIOR();

    // ---- Events of the name edit ----
    // A change of the name marks the menu changed.
    QVariant EDITCHANGE(const QVariantList& args);
    // The rename question: when the name edit gains or loses the focus in the edit view of a
    // saved menu whose name differs from the one loaded or last accepted, asked once per visit
    // of the edit view. Yes keeps the new name (the menu is changed); No puts the old one back.
    QVariant EDITFOCUSCHANGE(const QVariantList& args);

    // ---- Saving ----
    // Ends an open edit of the current meal page, then saves the menu when it has changes; a
    // menu without any dish is saved only when the cook says so. True when the menu stands
    // saved (also when nothing had changed); false when nothing was written (the save failed,
    // and the user has been told why, or the cook kept the dishless menu unsaved).
    bool PBGUARDAR() override;
    // Totals per person of meal page nMeal (1-based), or empty once it has shown why they
    // cannot be worked out (the unit without weight, or the table fault).
    Totals CALCULADIETAS(int nMeal);
    // The grams of one portion of recipe `key` as its lines weigh them (RecipePortions);
    // nothing when its record's own grams stand for it.
    std::optional<double> RecipePortionGrams(double key);

    // ---- Reports ----
    // Runs the report chosen on the report page: saves a changed menu first (stopping when the
    // save fails); reports 2 to 5 ask for the diners first (a cancel prints nothing); the
    // diners are read again from their table; then the report runs (RunMenuReport).
    void PIMPRIME(bool lPreview = false);
    void PVISTAPREVIA();

    // ---- What the pages and the reports use ----
    static const std::vector<MenuReport>& AREPORTES();
    int ChosenReport() const;
    QString CMENU() const;
    void SetCMENU(const QString& name);
    void MarkModified() override;
    void DinersEdited(double diners);
    // Grows with every change of the menu in the edit view (and every load).
    long ChangeCount() const { return m_changes; }
    void SetMealServer(int position, grid::bArrayServer* server);
    void SetSummaryServer(grid::bArrayServer* server) { SERVIDORRESUMEN = server; }
    gui::TabControl* TCOMIDADET() const { return m_tabs; }
    grid::bBrowser* BRTABLA() const;
    grid::bArrayServer* BMENUSERVER() const { return m_list.get(); }
    COMIDADET* MealPage(int position) const;
    RESUMEN* OPAGRESUMEN() const { return m_summaryPage; }
    MENUREPS* OPAGREPORTES() const { return m_reportPage; }

    QStringList ATABSR;
    QStringList ATITS;
    std::vector<grid::bArrayServer*> ASERVIDORES;  // meal page i at index i - 1
    grid::bArrayServer* SERVIDORRESUMEN = nullptr;
    int NTOTCOMIDAS = 0;
    qint64 NNUMMENU = 0;
    QString CMENUANT;
    double NNUMCOMENSALES = 0;
    QDate DFECHA;
    QString CHORA;
    RecordStamp m_stamp;  // the menu's records as loaded or last saved

private:
    void POSTINIT();
    void ReadMealTypes();
    void BuildPages();
    void AddPage(gui::Window* page, const QString& symbol, const QString& caption);
    void FillControls();
    void TabChanged(int index);
    bool IsMealPage(int index) const;
    void SelectPage(int index);
    MenuStore Store() const;
    void HandRows(const std::vector<grid::Rows>& meals, const grid::Rows& summary);

    MenuWindowTables m_t;
    std::unique_ptr<grid::bArrayServer> m_list;
    gui::TabControl* m_tabs = nullptr;
    std::vector<COMIDADET*> m_mealPages;
    RESUMEN* m_summaryPage = nullptr;
    MENUREPS* m_reportPage = nullptr;
    int m_currentTab = -1;
    long m_changes = 0;
};
