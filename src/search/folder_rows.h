#pragma once

#include <map>
#include <string>
#include <vector>

namespace varnock {

enum class ListId { A, B };

struct FolderRow {
    std::string folder;
    bool ticked { false };
};

// The rows of the two folder lists, as the user has them. A search reads a list once at the
// start of each pass: the ticks may change while a job runs, and a pass works with them as they
// were when it began.
class FolderRows {
public:
    virtual ~FolderRows() = default;
    virtual std::vector<FolderRow> rows(ListId list) = 0;
};

// Rows fixed before the job starts, as the headless front end has them from its command line.
class FolderTable final : public FolderRows {
public:
    void add(ListId list, std::string folder) {
        m_rows[list].push_back({ std::move(folder), true });
    }
    std::vector<FolderRow> rows(ListId list) override { return m_rows[list]; }

private:
    std::map<ListId, std::vector<FolderRow>> m_rows;
};

} // namespace varnock
