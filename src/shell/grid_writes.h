#pragma once

#include <map>
#include <memory>

#include "data/record_write.h"
#include "platform/grid/table_write_policy.h"

// The program's way for its table grids to write (the catalogue, the categories, the meal
// types, the browse window): each cell edit, append and delete is one write of the one path
// (data/record_write.h), and a refused one is told as any save's answer is, in the box of
// the window that holds the grid, titled with its caption. Installed while it lives.
class GridWrites : public grid::TableWritePolicy {
public:
    GridWrites();
    ~GridWrites() override;

    core::Status Begin(xbase::DbServer& server, int64_t recNo,
                       const grid::ShownFields& shown) override;
    core::Status BeginAppend(xbase::DbServer& server) override;
    core::Status End(xbase::DbServer& server) override;
    void Drop(xbase::DbServer& server) override;
    void Tell(QWidget* grid, const core::Status& refusal) override;

private:
    grid::TableWritePolicy* m_previous = nullptr;
    std::map<xbase::DbServer*, std::unique_ptr<RecordWrite>> m_writes;  // the writes under way
};

// The status a grid carries for an answer: ok, kLocked with the in-use message, or a fault
// with the refusal's; SaveAnswer::Told turns it back.
core::Status StatusOfAnswer(const SaveAnswer& answer);
