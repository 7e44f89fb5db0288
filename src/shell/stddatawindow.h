#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "data/record_write.h"
#include "platform/gui/data_window.h"

class QScrollArea;
class QStackedLayout;

namespace grid {
class bBrowser;
}
namespace xbase {
class DbServer;
}

// The browse window of a table file: any DBF table, its records one at a time in form view
// (one labelled edit per field) and as rows in table view (a grid). Its server is one made
// for it (caption "Browse Database: " and the file name as passed) or one handed to it
// (caption "Browse Database: " and the server's name). It carries the child windows' menu.
class STDDATAWINDOW : public gui::DataWindow {
    Q_OBJECT
public:
    // Opens cFile as a new shared server (read-only when lReadOnly), or uses oServer (not
    // owned) when one is given. A table that does not open leaves the window without fields.
    STDDATAWINDOW(gui::Window* oOwner, const QString& cFile, bool lReadOnly = false,
                  xbase::DbServer* oServer = nullptr);
    // Uses a server already opened on cFile; the window owns it.
    STDDATAWINDOW(gui::Window* oOwner, const QString& cFile,
                  std::unique_ptr<xbase::DbServer> server);
    ~STDDATAWINDOW() override;

    // Shows the window; the first time, its frame takes the size the form needs, within the
    // main window's client area.
    void Show() override;

    void VIEWFORM();
    void VIEWTABLE();
    // Closes the window's server and ends the window.
    void FILECLOSE();
    // Prints the window through the printing device of the main window.
    void FILEPRINT();

    bool InFormView() const { return m_formView; }
    xbase::DbServer* Server() const { return m_server; }
    grid::bBrowser* Browser() const { return m_grid; }
    // The edit of field `pos` (1-based) in form view.
    QWidget* FieldEdit(int pos) const;

protected:
    // The frame's size for the form with every field in sight, no larger than the client area.
    void FitFrameToForm();

    void closeEvent(QCloseEvent* event) override;

private:
    void Build();
    void LoadForm();
    void SaveForm();
    bool SaveField(int pos);
    QString EditText(int pos) const;

    std::unique_ptr<xbase::DbServer> m_own;
    xbase::DbServer* m_server = nullptr;
    QStackedLayout* m_stack = nullptr;
    QScrollArea* m_form = nullptr;
    grid::bBrowser* m_grid = nullptr;
    std::vector<QWidget*> m_edits;
    std::vector<QString> m_loaded;  // the text each edit was given
    LoadedFields m_record;          // the record as the form showed it
    int64_t m_formRecNo = 0;
    bool m_formView = false;
    bool m_shownOnce = false;
};
