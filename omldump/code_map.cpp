#include "omldump/code_map.h"

#include "codegen/instructions.h"

#include <algorithm>
#include <deque>
#include <set>

namespace omldump {
namespace {

namespace op = codegen::op;
using codegen::Operands;

void note_frame(Body& body) {
  std::size_t next = 0;
  if (!body.instructions.empty() && body.instructions[0].opcode == op::PARMS) {
    body.parameter_bytes = body.instructions[0].operand;
    next = 1;
  }
  if (next < body.instructions.size() && body.instructions[next].opcode == op::ENTER)
    body.frame_size = body.instructions[next].operand;
}

// Code after a return that jumps back before it belongs to the same body:
// the rest of a loop whose body returns (its count-down, its "until").
// Another body never jumps into this one. The code after the RET is read
// as far as it would reach as a body of its own, and never into a place
// where something leads as to the start of a body.
constexpr std::uint32_t longest_loop_tail = 4096;

bool jumps_back_into(ByteView code, std::uint32_t start, std::uint32_t position, const std::set<std::uint32_t>& starts) {
  std::int64_t reach = position;
  for (std::uint32_t at = position; at < position + longest_loop_tail;) {
    if (starts.contains(at)) return false;
    const Decoded decoded = decode_instruction(code, at);
    if (decoded.status != DecodeStatus::ok) return false;
    const Instruction& instruction = decoded.instruction;
    at = instruction.end();
    if (instruction.is_jump()) {
      const std::int64_t target = instruction.jump_target();
      if (target >= start && target < position) return true;
      reach = std::max(reach, target);
    }
    if (instruction.opcode == op::RET && at > reach) return false;
  }
  return false;
}

// Decodes from the body's start. Without a known end the body ends with
// the first RET that no jump seen so far leads past (bodies end in RET, and
// their jumps stay inside them), unless the code after it jumps back.
Body decode_body(ByteView code, std::uint32_t start, std::optional<std::uint32_t> known_end,
                 const std::set<std::uint32_t>& starts, Faults& faults) {
  Body body;
  body.start = start;
  body.known_end = known_end.has_value();
  const std::uint32_t limit = known_end ? std::min<std::uint32_t>(*known_end, static_cast<std::uint32_t>(code.size()))
                                        : static_cast<std::uint32_t>(code.size());
  std::uint32_t position = start;
  std::int64_t reach = start;
  bool ended = false;
  while (position < limit) {
    const Decoded decoded = decode_instruction(code, position);
    if (decoded.status == DecodeStatus::unknown_opcode) {
      faults.add(in_code(position), format("byte %u is no instruction", decoded.instruction.opcode));
      break;
    }
    if (decoded.status == DecodeStatus::cut_short || decoded.instruction.end() > limit) {
      faults.add(in_code(position), known_end && decoded.status == DecodeStatus::ok
                                        ? format("instruction runs past the body's end at %s", hex(limit).c_str())
                                        : std::string("instruction cut short by the end of the code"));
      break;
    }
    const Instruction& instruction = decoded.instruction;
    body.instructions.push_back(instruction);
    position = instruction.end();
    if (instruction.is_jump()) reach = std::max(reach, instruction.jump_target());
    if (!known_end && instruction.opcode == op::RET && position > reach &&
        !jumps_back_into(code, start, position, starts)) {
      ended = true;
      break;
    }
  }
  body.end = position;
  body.decoded_whole = known_end ? position == limit && limit == *known_end : ended;
  if (!known_end && !ended && position >= limit)
    faults.add(in_code(start), "body does not end in a RET before the end of the code");
  if (body.end == body.start) body.end = body.start + 1;  // a region of its own even when nothing decodes
  note_frame(body);
  return body;
}

void add_name(std::vector<std::string>& names, const std::string& name) {
  if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) return;
  names.push_back(name);
}

class Mapper {
 public:
  Mapper(ByteView code, Faults& faults) : code_(code), faults_(faults) {}

  CodeMap run(const std::vector<Seed>& seeds, const std::vector<Seed>& line_seeds) {
    // Seeds with a known end come first, so a body is never decoded by
    // guesswork when its record says where it ends.
    for (const Seed& seed : seeds) {
      if (seed.known_end) queue_.push_back(seed);
      starts_.insert(seed.offset);
    }
    for (const Seed& seed : seeds)
      if (!seed.known_end) queue_.push_back(seed);
    follow_queue();
    // A statement line where nothing else leads (a command map's entry)
    // begins a body of its own; an external procedure's entry is data, and
    // a line there is a fault of the line, not a body to decode.
    for (const Seed& seed : line_seeds) {
      if (seed.offset >= code_.size() || map_.region_at(seed.offset) || external_entries_.contains(seed.offset))
        continue;
      queue_.push_back(seed);
      follow_queue();
    }
    check_overlaps();
    return std::move(map_);
  }

 private:
  void follow_queue() {
    while (!queue_.empty()) {
      Seed seed = std::move(queue_.front());
      queue_.pop_front();
      if (seed.offset >= code_.size()) {
        faults_.add(seed.where, format("%s %s lies outside the code (%zu bytes)",
                                       seed.kind == Seed::Kind::menu ? "menu record" : "body", hex(seed.offset).c_str(),
                                       code_.size()));
        continue;
      }
      if (seed.kind == Seed::Kind::body)
        visit_body(seed);
      else
        visit_menu(seed);
    }
  }

  void visit_body(const Seed& seed) {
    auto found = map_.bodies.find(seed.offset);
    if (found != map_.bodies.end()) {
      add_name(found->second.names, seed.name);
      return;
    }
    Body body = decode_body(code_, seed.offset, seed.known_end, starts_, faults_);
    add_name(body.names, seed.name);
    for (const Instruction& instruction : body.instructions) {
      const std::string where = in_code(instruction.offset);
      if (instruction.operands() == Operands::procedure) {
        queue_.push_back({Seed::Kind::body, static_cast<std::uint16_t>(instruction.operand), "", where, std::nullopt});
        starts_.insert(static_cast<std::uint16_t>(instruction.operand));
      }
      if (instruction.operands() == Operands::menu) {
        queue_.push_back({Seed::Kind::menu, static_cast<std::uint16_t>(instruction.operand), "", where, std::nullopt});
        starts_.insert(static_cast<std::uint16_t>(instruction.operand));
      }
      if (instruction.operands() == Operands::external)
        external_entries_.insert(static_cast<std::uint16_t>(instruction.operand));
    }
    map_.bodies.emplace(seed.offset, std::move(body));
  }

  void visit_menu(const Seed& seed) {
    if (map_.menus.contains(seed.offset)) return;
    std::optional<MenuRecord> menu = read_menu_record(code_, seed.offset, faults_);
    if (!menu) return;
    // A menu's bodies lie before its record: none of them reads into it.
    starts_.insert(seed.offset);
    for (std::uint32_t body : menu_body_offsets(*menu)) {
      queue_.push_back({Seed::Kind::body, body, "", in_code(seed.offset), std::nullopt});
      starts_.insert(body);
    }
    map_.menus.emplace(seed.offset, std::move(*menu));
  }

  void check_overlaps() {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> regions;
    for (const auto& [start, body] : map_.bodies) regions.emplace_back(start, body.end);
    for (const auto& [start, menu] : map_.menus) regions.emplace_back(start, menu.end);
    std::sort(regions.begin(), regions.end());
    for (std::size_t i = 1; i < regions.size(); ++i)
      if (regions[i].first < regions[i - 1].second)
        faults_.add(in_code(regions[i].first), format("starts inside the body or record at %s (up to %s)",
                                                      hex(regions[i - 1].first).c_str(), hex(regions[i - 1].second).c_str()));
  }

  ByteView code_;
  Faults& faults_;
  std::deque<Seed> queue_;
  std::set<std::uint32_t> external_entries_;  // what CALLEXT of the bodies found calls
  std::set<std::uint32_t> starts_;            // where something leads as to a body or a menu record
  CodeMap map_;
};

}  // namespace

std::optional<std::pair<std::uint32_t, std::uint32_t>> CodeMap::region_at(std::uint32_t offset) const {
  auto body = bodies.upper_bound(offset);
  if (body != bodies.begin() && offset < std::prev(body)->second.end)
    return std::make_pair(std::prev(body)->first, std::prev(body)->second.end);
  auto menu = menus.upper_bound(offset);
  if (menu != menus.begin() && offset < std::prev(menu)->second.end)
    return std::make_pair(std::prev(menu)->first, std::prev(menu)->second.end);
  return std::nullopt;
}

CodeMap map_code(ByteView code, const std::vector<Seed>& seeds, Faults& faults, const std::vector<Seed>& line_seeds) {
  return Mapper(code, faults).run(seeds, line_seeds);
}

}  // namespace omldump
