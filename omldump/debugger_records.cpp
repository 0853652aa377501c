/*
 * Reads the debugger information that follows a header of kind 4 and checks its records against
 * each other and against the code size. RecordReader walks length-prefixed records from the
 * header's end, and take_column turns the front of each record into fixed-width hexadecimal
 * columns, leaving the rest as a name or path. Records are first counted to the end, because the
 * summary gives counts of files, procedures and lines but not of variables, which fill the gap.
 * Reading then takes the summary, files, procedures, variables and lines in that order, and stops
 * at the first record that fails. check_debugger_information numbers records in the same order for
 * its messages.
 */
#include "omldump/debugger_records.h"

#include "omldump/byte_view.h"
#include "omldump/layout.h"

#include <cstring>
#include <string_view>

namespace omldump {
namespace {

// Walks records made of one length byte followed by that many text bytes, and counts each whole
// record it returns.
class RecordReader {
 public:
  RecordReader(ByteView bytes, std::size_t position) : bytes_(bytes), position_(position) {}
  std::size_t number() const { return number_; }
  bool at_end() const { return position_ >= bytes_.size(); }
  // The next record's text; nothing when its length byte promises more
  // than the file holds.
  std::optional<std::string_view> next() {
    const std::optional<std::uint8_t> length = bytes_.byte(position_);
    // Both checks come before the position moves, so after a failure the reader still points at
    // the record it could not read, and the count leaves that record out.
    if (!length || !bytes_.has(position_ + 1, *length)) return std::nullopt;
    std::string_view text = bytes_.text(position_ + 1, *length);
    position_ += 1 + *length;
    ++number_;
    return text;
  }

 private:
  ByteView bytes_;
  std::size_t position_;
  std::size_t number_ = 0;
};

// Only lowercase digits count, so a column written in capitals fails to read.
std::optional<int> hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

// A column of width characters at the front of text, which it consumes.
// Nothing when its characters are no right-aligned hexadecimal number and
// no row of asterisks.
std::optional<Column> take_column(std::string_view& text, std::size_t width) {
  if (text.size() < width) return std::nullopt;
  Column column;
  column.text = std::string(text.substr(0, width));
  text.remove_prefix(width);
  // A row of asterisks stands for a value too wide for its column: the text is kept and value
  // stays empty.
  if (column.text.find_first_not_of('*') == std::string::npos) return column;
  // Leading blanks are padding, and an all-blank column holds no number and fails.
  std::size_t first = column.text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  std::uint32_t value = 0;
  // Every character after the padding must be a digit, so a blank inside or after the number fails
  // too. For example, "  1a" skips two blanks and gives 0x1a, which is 26.
  for (std::size_t i = first; i < width; ++i) {
    const std::optional<int> digit = hex_digit(column.text[i]);
    if (!digit) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(*digit);
  }
  // Eight-wide columns are read as signed 32 bits, so fffffffc becomes -4. Narrower columns keep
  // the plain value.
  column.value = width == 8 ? static_cast<std::int32_t>(value) : static_cast<std::int64_t>(value);
  return column;
}

// Takes the columns of the widths in order into the given columns.
bool take_columns(std::string_view& text, std::initializer_list<std::pair<Column*, std::size_t>> columns) {
  // Stops at the first column that fails, with the earlier columns filled and the text consumed
  // past them. Every caller treats any failure as a bad record.
  for (const auto& [column, width] : columns) {
    std::optional<Column> taken = take_column(text, width);
    if (!taken) return false;
    *column = std::move(*taken);
  }
  return true;
}

std::string where_record(std::size_t number) { return format("debugger record %zu", number); }

// A count that overflowed, or is not above zero, counts as no records.
std::size_t count_of(const Column& column) { return column.value && *column.value > 0 ? static_cast<std::size_t>(*column.value) : 0; }

// Pairs the reader with the fault list so that each failed read names the record it failed on.
struct Reading {
  RecordReader& records;
  Faults& faults;
  // The next record's text, or a fault naming what was expected.
  std::optional<std::string_view> next(const char* what) {
    std::optional<std::string_view> text = records.next();
    // The record that failed was not counted, so its number is number() + 1.
    if (!text) faults.add(where_record(records.number() + 1), format("%s record missing or cut short", what));
    return text;
  }
  bool bad(const char* what) {
    // next() has already consumed this record, so number() is the record whose columns failed.
    faults.add(where_record(records.number()), format("%s record does not have its columns", what));
    return false;
  }
};

// Checks the signature, format version and kind byte before the length, then the zero tail of the
// header.
bool read_header(ByteView bytes, Faults& faults) {
  if (!has_signature(bytes) || bytes.word(format_version_position) != expected_format_version ||
      bytes.byte(kind_position) != file_kind::debugger_information) {
    faults.add("debugger information", "the bytes after the code do not begin with a header of kind 4");
    return false;
  }
  if (!bytes.has(0, header_size)) {
    faults.add("debugger information", format("header cut short: %zu of %zu bytes", bytes.size(), header_size));
    return false;
  }
  // A nonzero byte in the tail is reported once and the header is still accepted.
  for (std::size_t i = 10; i < header_size; ++i)
    if (bytes.byte(i) != 0) {
      faults.add("debugger information", "header bytes 10 to 49 are not zero");
      break;
    }
  return true;
}

// Each file record has three four-wide columns, number, date and time; the text after them is the
// path.
bool read_files(Reading& reading, DebuggerInformation& info, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<std::string_view> text = reading.next("file");
    if (!text) return false;
    SourceFileRecord file;
    if (!take_columns(*text, {{&file.number, 4}, {&file.date, 4}, {&file.time, 4}})) return reading.bad("file");
    file.path = std::string(*text);
    info.files.push_back(std::move(file));
  }
  return true;
}

// A procedure record has one two-wide file column and seven four-wide ones, and the name follows
// them.
bool read_procedures(Reading& reading, DebuggerInformation& info, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<std::string_view> text = reading.next("procedure");
    if (!text) return false;
    ProcedureRecord p;
    if (!take_columns(*text, {{&p.file, 2}, {&p.index, 4}, {&p.start, 4}, {&p.end, 4}, {&p.variables, 4},
                              {&p.variables_before, 4}, {&p.type, 4}, {&p.kind, 4}}))
      return reading.bad("procedure");
    p.name = std::string(*text);
    info.procedures_list.push_back(std::move(p));
  }
  return true;
}

bool read_variables(Reading& reading, DebuggerInformation& info, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<std::string_view> text = reading.next("variable");
    if (!text) return false;
    VariableRecord v;
    // The address column is eight wide, so its value is sign-extended from 32 bits.
    if (!take_columns(*text, {{&v.file, 2}, {&v.address, 8}, {&v.type, 4}, {&v.size, 4}})) return reading.bad("variable");
    v.name = std::string(*text);
    info.variables.push_back(std::move(v));
  }
  return true;
}

bool read_lines(Reading& reading, DebuggerInformation& info, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<std::string_view> text = reading.next("line");
    if (!text) return false;
    LineRecord line;
    // Line records carry no name, so any text left after their columns makes the record bad.
    if (!take_columns(*text, {{&line.file, 2}, {&line.offset, 4}, {&line.line, 4}}) || !text->empty())
      return reading.bad("line");
    info.lines.push_back(line);
  }
  return true;
}

// Records are counted to the end first: the variable records are whatever
// lies between the procedures and the line items. A record cut short by
// the end of the file is a fault; the whole ones before it are read.
std::size_t count_records(ByteView bytes, Faults& faults) {
  // Counts from header_size, as the real read does, so both walks see the same records.
  RecordReader counter(bytes, header_size);
  while (counter.next()) {
  }
  // Stopping short of the end means a length byte promised more bytes than remained.
  if (!counter.at_end()) faults.add(where_record(counter.number() + 1), "cut short by the end of the file");
  return counter.number();
}

}  // namespace

std::string shown(const Column& column) {
  // A value prints in decimal, so a sign-extended column shows as -4 rather than fffffffc.
  return column.value ? format("%lld", static_cast<long long>(*column.value)) : column.text;
}

DebuggerInformation read_debugger_information(std::span<const std::uint8_t> data, Faults& faults) {
  DebuggerInformation info;
  ByteView bytes(data);
  // Empty data means there is no debugger information: present stays false and no fault is added.
  if (data.empty() || !read_header(bytes, faults)) return info;
  info.present = true;
  const std::size_t total = count_records(bytes, faults);
  RecordReader records(bytes, header_size);
  Reading reading{records, faults};
  std::optional<std::string_view> summary = reading.next("summary");
  if (!summary) return info;
  if (!take_columns(*summary, {{&info.procedures, 4}, {&info.local_declarations, 4}, {&info.global_declarations, 4},
                               {&info.line_count, 4}, {&info.file_count, 4}}) ||
      !summary->empty()) {
    reading.bad("summary");
    return info;
  }
  // The local and global declaration counts are not needed to split the records, so only these
  // three must have values.
  if (!info.procedures.value || !info.line_count.value || !info.file_count.value) {
    faults.add(where_record(1), "a count of the summary overflows its column, so the records cannot be told apart");
    return info;
  }
  const std::size_t files = count_of(info.file_count), procedures = count_of(info.procedures),
                    lines = count_of(info.line_count);
  // One summary record plus the known counts; whatever remains is variables. For example, 20
  // records with 2 files, 3 procedures and 10 lines leave 20 - 16 = 4 variable records.
  const std::size_t fixed = 1 + files + procedures + lines;
  if (total < fixed) {
    faults.add("debugger information", format("%zu records, fewer than the summary's %zu files, %zu procedures and %zu lines need",
                                              total, files, procedures, lines));
    return info;
  }
  // Each stage runs only if the one before read all its records, so a stop leaves the later
  // vectors empty.
  if (read_files(reading, info, files) && read_procedures(reading, info, procedures) &&
      read_variables(reading, info, total - fixed))
    read_lines(reading, info, lines);
  return info;
}

void check_debugger_information(const DebuggerInformation& info, std::optional<std::size_t> code_size, Faults& faults) {
  // Without a code size, no offset counts as beyond the code.
  auto beyond_code = [&](std::int64_t offset) { return code_size && offset >= static_cast<std::int64_t>(*code_size); };
  const std::int64_t files = static_cast<std::int64_t>(info.files.size());
  auto check_file = [&](const Column& file, const std::string& where) {
    // File numbers run from 1 to the number of file records read. A column of asterisks is not
    // checked.
    if (file.value && (*file.value < 1 || *file.value > files))
      faults.add(where, format("file number %lld is not one of the %lld files", static_cast<long long>(*file.value),
                               static_cast<long long>(files)));
  };
  // The summary is record 1, and each later record is counted in file order, so the numbers in
  // messages match the reader's.
  std::size_t record = 1;
  for (std::size_t i = 0; i < info.files.size(); ++i) {
    ++record;
    // File records must be numbered 1, 2, 3 in order; an overflowed number has no value and never
    // matches.
    if (info.files[i].number.value != static_cast<std::int64_t>(i + 1))
      faults.add(where_record(record), format("file record numbered %s, expected %zu", shown(info.files[i].number).c_str(), i + 1));
  }
  // Running total of the variables owned by earlier procedures. With counts 3 and 2, the second
  // procedure must say 3 before it and a third must say 5.
  std::int64_t variables_before = 0;
  for (std::size_t i = 0; i < info.procedures_list.size(); ++i) {
    const ProcedureRecord& p = info.procedures_list[i];
    ++record;
    const std::string where = where_record(record);
    check_file(p.file, where);
    if (p.index.value != static_cast<std::int64_t>(i + 1))
      faults.add(where, format("procedure '%s' has debug index %s, expected %zu", p.name.c_str(), shown(p.index).c_str(), i + 1));
    if (p.kind.value != 2) faults.add(where, format("procedure '%s' has kind %s, expected 2", p.name.c_str(), shown(p.kind).c_str()));
    if (p.start.value && p.end.value) {
      const std::string span = format("procedure '%s' spans %s..%s", p.name.c_str(),
                                      hex(static_cast<std::uint32_t>(*p.start.value)).c_str(),
                                      hex(static_cast<std::uint32_t>(*p.end.value)).c_str());
      // Runs only when both ends have values; an end of asterisks skips both checks.
      if (*p.start.value > *p.end.value)
        faults.add(where, span + ", ending before it begins");
      else if (beyond_code(*p.end.value))
        faults.add(where, span + format(", not inside the code (%zu bytes)", *code_size));
    }
    if (p.variables_before.value != variables_before)
      faults.add(where, format("procedure '%s' counts %s variable records before it, expected %lld", p.name.c_str(),
                               shown(p.variables_before).c_str(), static_cast<long long>(variables_before)));
    // An overflowed count adds nothing, so later expectations carry on from the last readable
    // total.
    variables_before += p.variables.value.value_or(0);
  }
  // The globals follow the procedures' variables, so there may be more variable records than the
  // procedures own, but never fewer.
  if (variables_before > static_cast<std::int64_t>(info.variables.size()))
    faults.add("debugger information", format("the procedures own %lld variable records, only %zu are there",
                                              static_cast<long long>(variables_before), info.variables.size()));
  for (const VariableRecord& v : info.variables) {
    ++record;
    // Register-set members are made by the compiler, not declared in a
    // file: they carry file 0.
    if (v.name.find('.') != std::string::npos && v.file.value == 0) continue;
    check_file(v.file, where_record(record));
  }
  for (const LineRecord& line : info.lines) {
    const std::string where = where_record(++record);
    check_file(line.file, where);
    // An offset is checked only when it has a value and a code size is known.
    if (line.offset.value && beyond_code(*line.offset.value))
      faults.add(where, format("line %s at code offset %s lies outside the code (%zu bytes)", shown(line.line).c_str(),
                               hex(static_cast<std::uint32_t>(*line.offset.value)).c_str(), *code_size));
  }
}

}  // namespace omldump
