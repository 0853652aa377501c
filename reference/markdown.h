#pragma once
// The pieces of Markdown that the reference pages are made of: code spans
// and tables whose cells may hold any text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

// Text shown as code: fenced with more backquotes than it holds in a row,
// and padded with a blank where it begins or ends with a backquote.
std::string code(std::string_view text);

// A table's head line and its rule, then one line per row. A "|" inside a
// cell is escaped, as a table requires even inside code.
std::string table_head(const std::vector<std::string>& columns);
std::string table_row(const std::vector<std::string>& cells);

// The parts one after another with the separator between them.
std::string joined(const std::vector<std::string>& parts, std::string_view separator);

// 0x and the value in upper-case hexadecimal digits, at least the digits
// given.
std::string hexadecimal(std::uint32_t value, int digits = 1);

}  // namespace reference
