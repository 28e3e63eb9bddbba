#include "cli/csv_text.h"

namespace varnock {

namespace {

bool needsQuotes(const std::string& field) {
    return field.find_first_of(",\"\r\n") != std::string::npos ||
           (!field.empty() && (field.front() == ' ' || field.back() == ' '));
}

} // namespace

std::string csvRow(std::initializer_list<std::string> fields) {
    std::string row;
    for (const std::string& field : fields) {
        if (!row.empty() || &field != fields.begin())
            row.push_back(',');
        if (!needsQuotes(field)) {
            row += field;
            continue;
        }
        row.push_back('"');
        for (const char c : field) {
            if (c == '"')
                row.push_back('"');
            row.push_back(c);
        }
        row.push_back('"');
    }
    return row;
}

std::string moveTableHeader() {
    return csvRow({ "pass", "deleted", "kept", "width", "height", "bytes", "result", "reason" });
}

} // namespace varnock
