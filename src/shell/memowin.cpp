/*
 * Edits a memo text and saves it to the record it was opened on. The constructor remembers the
 * record number and the field's value; SAVEMEMO passes both to WriteRecord, so moving the owner's
 * server meanwhile does not redirect the save. SaveRefusal guards both ends, at opening and at
 * saving, since the table may have been closed in between. The dialog ends with 1 after a
 * successful save and 0 when discarded.
 */
#include "shell/memowin.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

#include "data/fault_text.h"
#include "data/record_write.h"
#include "platform/gui/class_registry.h"
#include "platform/xbase/db_server.h"
#include "shell/answer_boxes.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Returns an empty string when the field can be written. Positions count from 1, and the server is
// checked before its fields are counted.
QString SaveRefusal(xbase::DbServer* server, int position) {
    if (!server || !server->Used()) {
        return QStringLiteral("No hay una tabla abierta en la que guardar el texto.");
    }
    if (position < 1 || position > server->FCount()) {
        return QStringLiteral("La tabla %1 no tiene el campo %2.")
            .arg(server->Alias())
            .arg(position);
    }
    return {};
}

}  // namespace

MemoWinLayout MemoWinLayout::For(QSize client) {
    const int w = client.width();
    const int h = client.height();
    // The editor keeps 30 pixels at the left, top and right and 50 below for the buttons. For 400
    // x 250 it is 340 x 170, with the buttons at x = 30 and x = 300. At a width of 200 the two
    // buttons just touch.
    return {QRect(30, 30, w - 60, h - 80), QRect(30, h - 40, 70, 25),
            QRect(w - 100, h - 40, 70, 25)};
}

MEMOWIN::MEMOWIN(gui::Window* owner, const QString& text, const QString& caption,
                 uint16_t fieldPosition)
    : MemoWinBase(owner), m_fieldPosition(fieldPosition) {
    SetCaption(caption);
    // The editor keeps one kind of line break; Text() gives the stored kind back.
    QString shown = text;
    m_editor->setPlainText(shown.replace(kCrLf, QStringLiteral("\n")));
    // The record and the field as they stand now: the save writes there, and is refused when
    // another user changed the field meanwhile.
    xbase::DbServer* server = owner ? owner->Server() : nullptr;
    if (SaveRefusal(server, m_fieldPosition).isEmpty() && !server->Eof()) {
        m_recNo = server->RecNo();
        m_loaded = {{m_fieldPosition, server->FieldGet(m_fieldPosition)}};
    }
}

MEMOWIN::~MEMOWIN() = default;

// Every line break comes back as CR LF, including one that was a lone LF in the text handed in.
QString MEMOWIN::Text() const { return m_editor->toPlainText().replace(QLatin1Char('\n'), kCrLf); }

void MEMOWIN::SAVEMEMO() {
    xbase::DbServer* server = owner() ? owner()->Server() : nullptr;
    const QString refusal = SaveRefusal(server, m_fieldPosition);
    // The server is dereferenced only when the refusal is empty, which already proves it is not
    // null. The lambda reads the editor's text when WriteRecord calls it.
    const SaveAnswer answer =
        !refusal.isEmpty()
            ? SaveAnswer::Refused(refusal)
            : WriteRecord(*server, m_recNo, m_loaded, [&] {
                  return server->FieldPut(m_fieldPosition, xbase::Value(Text()));
              });
    if (answer) {
        EndDialog(1);
        return;
    }
    // The text stays in the dialog, to be saved again or discarded.
    ShowSaveAnswer(answer, QStringLiteral("Error"));
}

void MEMOWIN::QUITMEMO() { EndDialog(0); }

void MEMOWIN::resizeEvent(QResizeEvent* event) {
    MemoWinBase::resizeEvent(event);
    RESIZE();
}

void MEMOWIN::RESIZE() {
    if (width() < kMinClient || height() < kMinClient) SetSize(kRestoredSize);
    // The size is read after the possible jump above, so the controls are laid out for the
    // restored size.
    const MemoWinLayout layout = MemoWinLayout::For(size());
    m_editor->setGeometry(layout.editor);
    m_quit->setGeometry(layout.discard);
    m_save->setGeometry(layout.save);
}

void DeclareMemoWinClasses() {
    static const bool declared = [] {
        gui::DeclareClass<MemoWinBase>(QStringLiteral("_MEMOWIN"), QStringLiteral("DIALOGWINDOW"));
        gui::DeclareClass<MEMOWIN>(QStringLiteral("MEMOWIN"), QStringLiteral("_MEMOWIN"))
            .Method(QStringLiteral("SAVEMEMO"), &MEMOWIN::SAVEMEMO)
            .Method(QStringLiteral("QUITMEMO"), &MEMOWIN::QUITMEMO);
        return true;
    }();
    (void)declared;
}
