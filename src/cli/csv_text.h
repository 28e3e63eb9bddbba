#pragma once

#include <initializer_list>
#include <string>

namespace varnock {

// One row of RFC 4180 CSV, without its line end: a field holding a comma, a quote, a line break
// or a space at either end is quoted, its quotes doubled. The bytes of a path are kept as they
// are, so that a program reading the table finds the file.
std::string csvRow(std::initializer_list<std::string> fields);

// The first row of find's table: the names of its columns.
std::string moveTableHeader();

} // namespace varnock
