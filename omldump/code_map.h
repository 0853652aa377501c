#pragma once
// Where the code section's bodies and records lie. The code mixes
// instructions with data (global variables, string data, external blocks),
// so bodies are found from what points at them: the entry points, the
// publics, key bindings, the debugger's procedure records, and the calls
// and menu runs inside the bodies found so far. What lies between them is
// data.
#include "omldump/byte_view.h"
#include "omldump/faults.h"
#include "omldump/instructions.h"
#include "omldump/menu_records.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace omldump {

struct Body {
  std::uint32_t start = 0;
  std::uint32_t end = 0;    // one past the last byte
  bool known_end = false;   // the end comes from a debugger procedure record
  bool decoded_whole = true;  // every byte up to end is part of a whole, known instruction
  std::vector<Instruction> instructions;
  std::int32_t parameter_bytes = 0;  // PARMS, or 0
  std::int32_t frame_size = 0;       // ENTER, or 0 when it was removed
  std::vector<std::string> names;    // how the body is known, first the most telling
};

struct Seed {
  enum class Kind { body, menu };
  Kind kind = Kind::body;
  std::uint32_t offset = 0;
  std::string name;   // empty for a body found only as a call target
  std::string where;  // what points here, for faults
  std::optional<std::uint32_t> known_end;
};

struct CodeMap {
  std::map<std::uint32_t, Body> bodies;
  std::map<std::uint32_t, MenuRecord> menus;

  // The body or menu record that holds the offset, as [start, end); nothing
  // for data.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> region_at(std::uint32_t offset) const;
};

// Follows the seeds and everything the bodies found call or run; then each
// line seed that lies in no body or record found so far begins a body.
CodeMap map_code(ByteView code, const std::vector<Seed>& seeds, Faults& faults,
                 const std::vector<Seed>& line_seeds = {});

}  // namespace omldump
