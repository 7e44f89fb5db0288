#pragma once

#include <memory>
#include <vector>

#include <QDate>

#include "menus/common/core/meal_diners.h"
#include "menus/common/pagina2.h"
#include "menus/week/core/week_store.h"

namespace grid {
class bArrayServer;
class bBrowser;
class CellEditEvent;
}  // namespace grid
namespace xbase {
class DbServer;
}

// The tables the weekly window works on, opened before the window is made.
struct WeekWindowTables {
    std::unique_ptr<xbase::DbServer> comidas;  // "TlComidas.DBF"
    std::unique_ptr<xbase::DbServer> semanas;  // "TlSemana.DBF", order "NOMBRE"
    std::unique_ptr<xbase::DbServer> dias;     // "TlSAMSemana.dbf", order "NUMERO"
    std::unique_ptr<xbase::DbServer> export_;  // "TlSapSemana.dbf"
    std::unique_ptr<xbase::DbServer> master;   // "MenuMaster.DBF", order "Nombre"
    std::unique_ptr<xbase::DbServer> detail;   // "MenuDetail.DBF", order "Principal"
};

// "Programación Semanal": the list of stored weeks and, in the edit view, a week's name and
// its seven days, each with a menu picked by name. One window at a time, kept in the main
// window's slot OSEMANAL. Its six tables close with the window, whichever way it goes.
class SEMANAL : public PAGINA2 {
    Q_OBJECT
public:
    SEMANAL(gui::Window* oOwner, WeekWindowTables tables);
    ~SEMANAL() override;

    // The window when its tables can be had; otherwise the user has been told and the
    // answer is nullptr.
    static gui::Window* Create(gui::Window* oOwner);

    void TABLA() override;
    void REPASA() override;

    void NUEVO() override;
    void SELECCIONA();
    // Saves the open week when it has changes; true when it stands saved.
    bool PBGUARDAR() override;
    // The week's store order, printed, or previewed with `lPreview`.
    void PIMPRIME(bool lPreview = false);
    void PVISTAPREVIA();
    // Lays the week out by meal and day in "TlSapSemana.dbf" and exports it through
    // "ExpSemanal.RPT" as "<week name>.csv" in the user's documents folder.
    void PEXPORTA();
    QVariant CELLEDIT(const QVariantList& args);

    QString CSEMANAL() const;
    void SetCSEMANAL(const QString& name);
    grid::bBrowser* BRTABLA() const;
    grid::bBrowser* BRSEMANAS() const;
    grid::bArrayServer* BSEMANASERVER() const { return m_days.get(); }

    quint32 NNUMSEMANA = 0;
    QString CSEMANALANT;
    QDate DFECHA;
    QString CHORA;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void POSTINIT();
    void FillControls();
    void ListWeeks();
    void BuildDayGrid();
    void BuildListGrid();
    void ShowDayOne();
    void BeforeEdit(grid::CellEditEvent& event);
    void EditEnded(const grid::CellEditEvent& event);

    WeekWindowTables m_t;
    StoredWeek m_loaded;  // the week as loaded or last saved: a save refuses another user's change
    std::unique_ptr<grid::bArrayServer> m_list;
    std::unique_ptr<grid::bArrayServer> m_days;
};
