#pragma once
// The compiled image: everything one compilation produced, assembled once
// when the source has ended and handed to each back end (the compiled
// macro file, the map file, the debugger information; the built-in macro
// source and the installation of an interface). The back ends only
// serialise what it holds.
#include "codegen/line_table.h"
#include "compiler/debug_records.h"
#include "compiler/map_entries.h"
#include "file_format/file_header.h"
#include "source/source_files.h"
#include "vocabulary/settings_layout.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace output {

// A named part of the code or of the key-table area, from its start to the
// next member's: public symbols and key definitions in declaration order,
// as the built-in macro source splits them.
struct ImageMember {
  std::string name;
  std::int32_t start = 0;
};

struct DebuggerRecords {
  bool present = false;  // -v
  int procedures = 0;    // debug indexes given out
  int local_declarations = 0;
  int global_declarations = 0;
  std::vector<compiler::ProcedureRecord> procedure_records;
  std::vector<compiler::VariableRecord> variables;  // closed by the owner -1 record
  std::vector<codegen::LineItem> lines;
  std::vector<source::DebugFileRecord> files;
};

struct CompiledImage {
  file_format::EntryPoints entry_points = file_format::no_entry_points;
  std::string first_description_line;  // stored as it is
  // The further description lines: records of a 16-bit length and the text.
  std::vector<std::uint8_t> further_description_records;
  std::vector<std::uint8_t> publics_table;       // with its 4-byte head
  // The bytes in use: a count and at least the table of the top-level key
  // assignments (10 bytes when that is all, which the file leaves out).
  std::vector<std::uint8_t> key_table_area;
  // The compiler's image of the configuration area: the defaults, changed
  // by the configuration sections. The back ends fill in its header.
  vocabulary::ConfigurationArea configuration_area = vocabulary::configuration_area_template();
  bool configuration_present = false;  // a configuration section was compiled
  std::int32_t key_assignments_offset = -1;  // code offset of the KeyAssignments help text
  std::int32_t prompt_keys_offset = -1;      // key-table offset of the PromptKeys key definition
  std::vector<std::uint8_t> code;
  std::vector<ImageMember> code_members;
  std::vector<ImageMember> key_table_members;
  DebuggerRecords debugger;
  std::vector<compiler::MapEntry> map_entries;
  std::array<std::int32_t, compiler::map_row_count> map_totals{};  // the publics row is the writer's
};

}  // namespace output
