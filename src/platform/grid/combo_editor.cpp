#include "platform/grid/combo_editor.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <utility>

#include "platform/rows/word_match.h"

namespace grid {

namespace {

// A window's pick lists are filled from the same few program-wide lists on every edit: the
// last list's words are kept, so a list of thousands of names is split once, not per cell.
std::shared_ptr<const WordMatcher> MatcherFor(const QStringList& items) {
    static QStringList lastItems;
    static std::shared_ptr<const WordMatcher> last;
    if (!last || !items.isSharedWith(lastItems) || items.size() != lastItems.size()) {
        lastItems = items;
        last = std::make_shared<const WordMatcher>(items);
    }
    return last;
}

// No more entries than this are measured for the width of a list: enough to see the long
// names, few enough to keep typing quick.
constexpr int kMeasured = 2000;

}  // namespace

ComboEditor::ComboEditor(QWidget* parent)
    : QComboBox(parent), m_completer(new QCompleter(this)), m_offered(new QStringListModel(this)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Typing must not replace the text by the first item that begins with it: the words
    // typed are offered in a list instead.
    setCompleter(nullptr);
    setFrame(false);
    view()->setTextElideMode(Qt::ElideRight);
    m_completer->setModel(m_offered);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setMaxVisibleItems(12);
    m_completer->setWidget(lineEdit());
    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& text) {
                // A pick from the offered list is a pick from the combo's own list.
                const int at = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
                if (at >= 0) setCurrentIndex(at);
                setEditText(text);
                // The Enter that picked ends the edit too, as Enter does in the editor.
                if (std::exchange(m_enterPicks, false)) {
                    QCoreApplication::postEvent(
                        this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                }
            });
    m_completer->popup()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &ComboEditor::Offer);
}

ComboEditor::~ComboEditor() {
    // The list goes with the combo's children, after this part of the object is gone.
    if (QAbstractItemView* list = m_completer->popup()) list->removeEventFilter(this);
}

void ComboEditor::FillUsing(const QStringList& items) {
    const QString text = currentText();
    clear();
    addItems(items);
    setEditText(text);
    m_matcher = MatcherFor(items);
    view()->setMinimumWidth(ListWidth(items, view()));
    const QFontMetrics fm(font());
    int widest = 0;
    for (int i = 0; i < std::min(int(items.size()), kMeasured); ++i) {
        widest = std::max(widest, fm.horizontalAdvance(items[i].trimmed()));
    }
    // The field, the frame and the arrow beside the text.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize field = style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                  QSize(widest + fm.averageCharWidth(), fm.height()), this);
    m_itemsWidth = field.width();
}

int ComboEditor::WidthForItems() const { return m_itemsWidth; }

bool ComboEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_completer->popup() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_enterPicks = m_completer->popup()->currentIndex().isValid();
        }
    }
    return QComboBox::eventFilter(watched, event);
}

QStringList ComboEditor::Offered() const {
    return m_completer->popup()->isVisible() ? m_offered->stringList() : QStringList();
}

void ComboEditor::Offer(const QString& typed) {
    QStringList entries;
    if (m_matcher) {
        const QStringList& items = m_matcher->items();
        const QList<int> found = m_matcher->Matches(typed);
        entries.reserve(found.size());
        for (int i : found) entries.push_back(items[i]);
    }
    m_offered->setStringList(entries);
    if (entries.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    QRect under = rect();
    // Measured in the offered list's own font, which may differ from the cell's.
    under.setWidth(ListWidth(entries, m_completer->popup()));
    m_completer->complete(under);
}

int ComboEditor::ListWidth(const QStringList& entries, const QAbstractItemView* list) const {
    const QFontMetrics fm(list->font());
    int widest = 0;
    const int count = std::min(int(entries.size()), kMeasured);
    for (int i = 0; i < count; ++i) {
        widest = std::max(widest, fm.horizontalAdvance(entries[i].trimmed()));
    }
    const int frame = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width() +
                      4 * fm.averageCharWidth();
    int wanted = std::max(width(), widest + frame);
    if (const QScreen* s = screen()) wanted = std::min(wanted, s->availableGeometry().width());
    return wanted;
}

}  // namespace grid
