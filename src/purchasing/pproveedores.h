#pragma once

#include <cstdint>
#include <memory>

#include <QString>
#include <QVariant>

#include "platform/grid/search_as_you_type.h"
#include "platform/gui/data_window.h"
#include "purchasing/core/supplier_form.h"

class BPRVBROWSER;
class QLineEdit;
class RIGHTSLE;

// "Proveedores": the kitchen's suppliers in "Proveedores.DBF". The list view shows them in
// short-name order with a search by short name; "&Editar" (or a double click) and "Nue&vo"
// open the form, where "Ace&ptar" saves and "Canc&elar" drops what was typed. A new supplier
// takes its number from the general-data counter when it is saved. Suppliers are never
// deleted here.
//
// The window opens the supplier table in GDBPROVEEDORES and, when it goes (its "&Terminar",
// the end of the main window, any way), rebuilds the supplier pick lists from it in
// short-name order and closes it (LLENAPROVEEDORES), once. The main window's slot empties
// itself then too.
class PPROVEEDORES : public gui::DataWindow {
    Q_OBJECT
public:
    explicit PPROVEEDORES(gui::Window* oOwner);
    ~PPROVEEDORES() override;

    void PREINIT();
    void POSTINIT();
    // List view: the grid, the search and the list's buttons; the focus in the search edit.
    void TABLA();
    // Form view captioned `cCaption`; the focus in the short-name edit.
    void FORMA(const QString& cCaption = QStringLiteral("Proveedores"));
    // Loads record `n` into the form, or clears the form for a new supplier (0).
    void INICIA(int64_t n);
    void PEDITAR();
    void PNUEVO();
    // Saves the form and goes back to the list; a save that could not be made keeps the form
    // with what was typed.
    void PACEPTAR();
    void PCANCELAR();
    void PBCANCEL();
    // Writes the form into the table; false (after a message) when nothing could be written.
    bool GUARDAR();
    // Form view: back to the list, once a changed form has been saved or dropped at the
    // question every window asks of its unsaved edits. List view: ends the window.
    void PTERMINAR();
    // Before the window ends (the end of the program, "Cierra Todas"): the same question
    // for a changed form; false keeps the window.
    bool QUERYCLOSE();
    // True in the form view when the form differs from the supplier as loaded or saved.
    bool FormChanged() const;
    // A change of an edit's text: the search edit moves the list to the first short name
    // equal to or after its trimmed text.
    // The window layer's edit event (gui::EditEvent).
    QVariant EDITCHANGE(const QVariantList& args);

    bool InFormView() const { return m_formView; }
    BPRVBROWSER* browser() const { return m_browser; }

    // Values of the form's controls.
    QString CBUSCAR() const;
    void SetCBUSCAR(const QString& v);
    SupplierForm Form() const;
    void SetForm(const SupplierForm& form);

private:
    void SetUpGrid();
    void ShowControls(int firstId, int lastId, bool visible);
    bool MayLeaveForm();

    BPRVBROWSER* m_browser = nullptr;
    std::unique_ptr<grid::FoldedSearch> m_search;
    RIGHTSLE* m_rfc = nullptr;
    bool m_formView = false;
    int64_t m_recNo = 0;
    SupplierForm m_loaded;  // the supplier as read or last saved: a save refuses another user's change
};
