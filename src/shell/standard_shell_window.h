#pragma once

#include <memory>

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include "platform/gui/class_registry.h"
#include "platform/gui/shell_window.h"

class QPrinter;

// The program's main window: the frame of the catalogue windows, with the main menu, its
// accelerators and toolbar, a status bar with a clock and a centred background picture. Its
// creation opens the shared tables and loads the lookup lists; its end closes the tables.
//
// Single windows: the seven slots hold the open recipe, supplier, price, menu, ingredient,
// personal-ingredient and weekly windows. An opener creates the window of its class (found by
// name in the class registry) when its slot is empty, then shows the one in the slot. The
// slots empty themselves whenever their window goes; a catalogue window's terminate handler
// may also clear its slot itself (`main->ORECETAS = nullptr`). When a class is not registered
// the opener does nothing.
class STANDARDSHELLWINDOW : public gui::ShellWindow {
    Q_OBJECT
public:
    explicit STANDARDSHELLWINDOW(gui::Window* oOwner = nullptr);
    ~STANDARDSHELLWINDOW() override;

    QPointer<QWidget> ORECETAS;
    QPointer<QWidget> OPROVEEDORES;
    QPointer<QWidget> OPRECIOS;
    QPointer<QWidget> OMENUS;
    QPointer<QWidget> OINGREDIENTES;
    QPointer<QWidget> OPINGREDIENTES;
    QPointer<QWidget> OSEMANAL;

    // ---- Openers of the single windows ----
    void INGREDIENTES();
    void PRECETAS();
    void PANTMENU();
    void PPROVEEDORES();
    void PRECIOS();
    void SEMANAL();
    // The personal catalogue: made by the personal-catalogue factory, captioned "Catálogo
    // Personal de Ingredientes".
    void MODIFICAINGRED();

    // ---- Window commands ----
    void FILEEXIT();
    void FILEPRINTERSETUP();
    void WINDOWCASCADE();
    void WINDOWTILE();
    void WINDOWICON();
    QPrinter* PRINTER() const { return m_printer.get(); }

    // Files dropped on the window: each name that exists as a file goes to the method
    // DOOPENFILE (file, read-only false), which the browse window declares on this class.
    void DROP(const QStringList& files);

    // ---- Child-window list: every child window the frame receives joins it (and a window
    // may be added or removed by hand); a window that ends leaves it. "Cierra Todas"
    // (CLOSEALLCHILDREN) ends them all once each with unsaved edits has asked what to do with
    // them; false, with every child open, when one is kept. ----
    void ADDCHILDWINDOW(gui::Window* oWindow);
    void DELETECHILDWINDOW(gui::Window* oWindow);
    QList<gui::Window*> GETCHILDWINDOWS() const;
    bool CLOSEALLCHILDREN();
    void BROADCASTMESSAGE(gui::Window* oSender, const QVariant& uFirst, const QVariant& uSecond);
    int EXPNALLCHILDREN();
    int MAXIALLCHILDREN();
    int MINIALLCHILDREN();

    // ---- Background of the client area ----
    void SHELLWITHCENTREDBITMAP();
    void SHELLWITHGRADIENT(const QString& cText = QStringLiteral("Gradient Fill"));
    void SHELLWITHTEXTUREDBITMAP(const QString& cText = QString());
    const QPixmap& backgroundBitmap() const { return m_background; }

    // ---- Spare commands ----
    void MENU_FILEPRINTERSETUP();
    void MENU_RECETAS();

    // ---- Shared tables and maintenance ----
    void ABREBD();
    void CIERRABD();
    void RESPALDO();
    // The restore dialog "PRESTAURA", modeless; no menu carries it.
    void RESTAURACION();
    void REGENERAINDICES();
    void COMPACTAR();
    // Re-creates the menu, personal-ingredient, recipe and general-data tables empty (the
    // general data with its first-start counters), closing the shared tables around the work
    // when they are open and opening them again on every path. No command reaches it.
    void CREA_BASES();
    // Re-creates the meal-type table with its one meal. No command reaches it.
    void CREA();
    // The report selection window "SELREPORTE1" on the folder GDIRTABLAS; no menu carries it.
    void REPORTES();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Open(QPointer<QWidget>& slot, const QString& className);
    void SetUpBackground(int message, const QVariant& value);
    // Ends the child windows and closes the shared tables; runs once.
    void EndRun();

    std::unique_ptr<QPrinter> m_printer;
    QList<QPointer<QWidget>> ACHILDWINDOWS;
    QPixmap m_background;
    bool m_ended = false;
};

