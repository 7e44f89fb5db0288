#pragma once

#include <memory>

#include "platform/gui/data_window.h"
#include "platform/gui/dialog_template.h"
#include "platform/xbase/db_server.h"
#include "shell/core/general_data_form.h"

// "Información General": the organisation's name and three free lines for the report headers,
// kept in the one record of "TalvenoraSA.DBF". The window holds a server of its own on the
// table. It opens with the saved texts (also right after a first start, so that a second save
// never blanks what the first one stored); "&Guardar" writes the four texts and ends the
// window, "&Cancelar" ends it and writes nothing.
class DATOSGRALES : public gui::DataWindow {
    Q_OBJECT
public:
    explicit DATOSGRALES(gui::Window* oOwner);
    ~DATOSGRALES() override;

    // Opens the table and copies the saved texts into the edits, without their padding.
    void POSTINIT();
    // Locks the record, reads it again, writes USUARIO, Dir1, Dir2 and Dir3 from the edits
    // (and nothing else, so counters taken meanwhile stay), commits and unlocks; a table
    // without a record gets its record first. Then closes the table, sets the report-header
    // globals to the edit values as they stand, and ends the window. When the table cannot be
    // opened, locked or written, a message says so and the window stays open with its texts.
    void GUARDAR();
    // Before the window ends otherwise than by "&Guardar" or "&Cancelar" (its close box,
    // "Cierra Todas", the end of the program): edited texts bring the question every window
    // asks of its unsaved edits; false keeps the window.
    bool QUERYCLOSE();

    QString CUSUARIO() const;
    void SetCUSUARIO(const QString& value);
    QString CDIR1() const;
    void SetCDIR1(const QString& value);
    QString CDIR2() const;
    void SetCDIR2(const QString& value);
    QString CDIR3() const;
    void SetCDIR3(const QString& value);

    xbase::DbServer* server() const { return m_server.get(); }

private:
    bool OpenServer();
    // The edits' texts as the form to save.
    GeneralDataForm Edits() const;
    // GUARDAR's writing and globals, without ending the window; false after its message.
    bool Save();

    GeneralDataForm m_loaded;  // the texts as the window opened with them

    std::unique_ptr<xbase::DbServer> m_server;
};

// "DatosGrales": the window's dialog template (datos_grales_template.cpp).
extern const gui::DialogTemplate kDatosGrales;

// Declares DATOSGRALES (creatable by name, with POSTINIT and GUARDAR) in the window registry.
void DeclareDatosGrales();
