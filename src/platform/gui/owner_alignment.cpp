/*
 * Moves and sizes registered controls when their window's widget changes size. The first
 * registration creates an OwnerAligner as a child of that widget, and later calls find it again by
 * its object name. As an event filter it sees the widget's resizes, which lay the controls out
 * from a stored reference, and the controls' own moves, which renew that reference.
 */
#include "platform/gui/owner_alignment.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QEvent>
#include <QPointer>

#include "platform/gui/window.h"

namespace gui {
namespace {

const QString kAlignerName = QStringLiteral("gui_owner_aligner");

// Lives as a child of the window's widget and moves the registered controls when it is
// resized.
class OwnerAligner : public QObject {
public:
    explicit OwnerAligner(QWidget* canvas) : QObject(canvas), m_canvas(canvas) {
        setObjectName(kAlignerName);
        canvas->installEventFilter(this);
    }

    void Add(QWidget* control, int alignment, double moveShare, double sizeShare) {
        // Registering again replaces the old entry, and kAlignNone stops after the removal. The
        // filter stays on a dropped control, but Rebase then finds no entry for it.
        Remove(control);
        if (alignment == kAlignNone) return;
        m_entries.push_back(
            {control, alignment, moveShare, sizeShare, control->geometry(), m_canvas->size()});
        control->installEventFilter(this);
    }

    int AlignmentOf(const QWidget* control) const {
        for (const Entry& e : m_entries) {
            if (e.control == control) return e.alignment;
        }
        return kAlignNone;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_canvas && event->type() == QEvent::Resize) {
            Apply();
        } else if (!m_applying &&
                   (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
            Rebase(watched);
        }
        // The events are only observed; returning true would keep them from the widgets.
        return false;
    }

private:
    struct Entry {
        QPointer<QWidget> control;
        int alignment;
        double moveShare;  // of the height gained: the part that moves the control down
        double sizeShare;  // and the part that makes it taller
        QRect start;       // the control's geometry at the reference
        QSize canvasSize;  // the window's client size at the reference
    };

    void Remove(const QWidget* control) {
        // Entries of deleted controls are swept out here as well; Apply merely skips them.
        std::erase_if(m_entries, [control](const Entry& e) {
            return e.control.isNull() || e.control == control;
        });
    }

    void Rebase(QObject* moved) {
        for (Entry& e : m_entries) {
            if (e.control != moved) continue;
            // Geometry and client size are renewed together, because Apply measures the size
            // change against this very pair.
            e.start = e.control->geometry();
            e.canvasSize = m_canvas->size();
        }
    }

    void Apply() {
        // setGeometry sends move and resize events back through the filter. Without the flag each
        // would rebase the entry, and rounding or a width clamped to 0 would become permanent.
        m_applying = true;
        for (const Entry& e : m_entries) {
            if (e.control.isNull()) continue;
            const int dx = m_canvas->width() - e.canvasSize.width();
            const int dy = m_canvas->height() - e.canvasSize.height();
            const int down = int(std::lround(dy * e.moveShare));
            // The total is rounded and the move subtracted, so the two parts add up. With shares
            // 0.5 and 0.5 and dy 5, down is 3 and taller is 2; rounding each alone would give 6.
            const int taller = int(std::lround(dy * (e.moveShare + e.sizeShare))) - down;
            QRect r = e.start;
            if (e.alignment & kAlignX) r.translate(dx, 0);
            if (e.alignment & kAlignY) r.translate(0, down);
            if (e.alignment & kAlignWidth) r.setWidth(std::max(0, r.width() + dx));
            if (e.alignment & kAlignHeight) r.setHeight(std::max(0, r.height() + taller));
            e.control->setGeometry(r);
        }
        m_applying = false;
    }

    QWidget* m_canvas;
    std::vector<Entry> m_entries;
    bool m_applying = false;
};

OwnerAligner* AlignerOf(const Window& window) {
    // The class has no Q_OBJECT, so it is searched for as a QObject and cast with dynamic_cast.
    // Direct children only, or the aligner of a nested window could be taken.
    return dynamic_cast<OwnerAligner*>(
        window.widget()->findChild<QObject*>(kAlignerName, Qt::FindDirectChildrenOnly));
}

}  // namespace

void AddAlign(Window& window, QWidget* control, int alignment) {
    // Shares of 1.0 give the full change to both: for dy 10, down is 10 and taller is 20 - 10 =
    // 10.
    AddAlignShared(window, control, alignment, 1.0, 1.0);
}

void AddAlignShared(Window& window, QWidget* control, int alignment, double moveShare,
                    double sizeShare) {
    if (control == nullptr) return;
    OwnerAligner* aligner = AlignerOf(window);
    if (aligner == nullptr) {
        // With no aligner there is nothing to drop, so none is created.
        if (alignment == kAlignNone) return;
        aligner = new OwnerAligner(window.widget());
    }
    aligner->Add(control, alignment, moveShare, sizeShare);
}

int AlignmentOf(const Window& window, const QWidget* control) {
    const OwnerAligner* aligner = AlignerOf(window);
    return aligner ? aligner->AlignmentOf(control) : kAlignNone;
}

}  // namespace gui
