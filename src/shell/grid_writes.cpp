/*
 * Turns the begin, end and drop calls of table grids into RecordWrite objects, holding one for
 * each server in a map from a successful begin until End or Drop. Answers go back to the grid as a
 * core::Status, and Tell turns a refusal into an answer again for the message box. The constructor
 * puts this object in as the grids' write policy and the destructor puts the former one back, so
 * nested instances must end in reverse order.
 */
#include "shell/grid_writes.h"

#include "platform/gui/window.h"
#include "shell/answer_boxes.h"

core::Status StatusOfAnswer(const SaveAnswer& answer) {
    switch (answer.kind) {
        case SaveAnswer::Kind::kSaved: return core::Status::Ok();
        case SaveAnswer::Kind::kInUse:
            return core::Status::Worded(core::Status::Code::kLocked, answer.message);
        case SaveAnswer::Kind::kRefused: break;
    }
    return core::Status::Worded(core::Status::Code::kInvalidArgument, answer.message);
}

GridWrites::GridWrites() : m_previous(grid::SetTableWritePolicy(this)) {}

GridWrites::~GridWrites() { grid::SetTableWritePolicy(m_previous); }

core::Status GridWrites::Begin(xbase::DbServer& server, int64_t recNo,
                               const grid::ShownFields& shown) {
    auto write = std::make_unique<RecordWrite>();
    const SaveAnswer begun = write->Begin(server, recNo, LoadedFields(shown.begin(), shown.end()));
    // Only a write that has begun is kept, replacing an earlier one for the same server; a refused
    // one is destroyed on return.
    if (begun) m_writes[&server] = std::move(write);
    return StatusOfAnswer(begun);
}

core::Status GridWrites::BeginAppend(xbase::DbServer& server) {
    auto write = std::make_unique<RecordWrite>();
    const SaveAnswer begun = write->BeginAppend(server);
    if (begun) m_writes[&server] = std::move(write);
    return StatusOfAnswer(begun);
}

core::Status GridWrites::End(xbase::DbServer& server) {
    const auto it = m_writes.find(&server);
    // Ending with no write under way counts as success.
    if (it == m_writes.end()) return core::Status::Ok();
    // Taken out of the map before End runs, so the entry is gone even when the answer is a
    // refusal.
    const std::unique_ptr<RecordWrite> write = std::move(it->second);
    m_writes.erase(it);
    return StatusOfAnswer(write->End());
}

void GridWrites::Drop(xbase::DbServer& server) { m_writes.erase(&server); }

void GridWrites::Tell(QWidget* grid, const core::Status& refusal) {
    const gui::Window* window = gui::Window::OwnerOf(grid);
    ShowSaveAnswer(SaveAnswer::Told(refusal),
                   window ? window->Caption() : QStringLiteral("Error"));
}
