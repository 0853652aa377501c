/*
 * Checks the decoded bodies of a CodeMap against their own frames and instruction starts, and
 * against the rest of the code. check_bodies builds the set of procedure starts from the debugger
 * records and bundles it with the map. check_body then collects one body's instruction starts and
 * passes each instruction to the check for its operand kind, and it also checks where PARMS and
 * ENTER stand and the final RET. check_lines runs last and holds the debugger's line offsets
 * against the instruction starts of every body. Each check adds to faults and none stops the rest.
 */
#include "omldump/code_checks.h"

#include "codegen/instructions.h"
#include "omldump/commands.h"
#include "omldump/external_entries.h"

#include <set>

namespace omldump {
namespace {

namespace op = codegen::op;
using codegen::Operands;

// Parameters begin 12 bytes above the frame base, so a parameter access is accepted from 12 up to
// 12 + parameter_bytes.
constexpr std::int32_t first_parameter_offset = 12;

// Only this body's starts, so a jump into another body fails check_jump even when it lands on a
// real instruction.
std::set<std::uint32_t> instruction_starts(const Body& body) {
  std::set<std::uint32_t> starts;
  for (const Instruction& instruction : body.instructions) starts.insert(instruction.offset);
  return starts;
}

// Bytes the instruction reads or writes at its frame offset: an integer, or
// at least a string's length word.
std::int32_t frame_access_width(const Instruction& instruction) {
  // PUSHTEMP with second operand 10 covers 12 bytes: at offset -12 it ends at 0 and fits, at -10
  // it would end at +2 and fail.
  switch (instruction.opcode) {
    case op::LDLOCADDR:
    case op::CLRSTR: return 2;
    case op::PUSHTEMP:
    case op::PUSHTEMPMAX: return instruction.second_operand + 2;
    default: return 4;
  }
}

// Locals and temporaries lie below the frame's base down to the frame size;
// parameters from offset 12 up through the parameter bytes.
void check_frame_offset(const Body& body, const Instruction& instruction, Faults& faults) {
  const std::int32_t offset = instruction.operand;
  const std::int32_t width = frame_access_width(instruction);
  // With frame_size 8, offset -8 and width 4 ends at -4 and passes; offset -2 ends at +2 and
  // fails. With frame_size 0, no negative offset passes.
  const bool in_locals = offset < 0 && offset >= -body.frame_size && offset + width <= 0;
  // With parameter_bytes 4, offset 12 and width 4 ends at 16 and passes; offset 14 ends at 18 and
  // fails.
  const bool in_parameters =
      offset >= first_parameter_offset && offset + width <= first_parameter_offset + body.parameter_bytes;
  if (in_locals || in_parameters) return;
  faults.add(in_code(instruction.offset),
             format("%s frame offset %d lies outside the frame (%d bytes of locals, %d of parameters)",
                    instruction.row->name.data(), offset, body.frame_size, body.parameter_bytes));
}

void check_jump(const Body& body, const std::set<std::uint32_t>& starts, const Instruction& instruction,
                Faults& faults) {
  // The target is kept as 64 bits, so a target below 0 or past 32 bits fails the range test before
  // the cast to 32 bits.
  const std::int64_t target = instruction.jump_target();
  if (target >= body.start && target < body.end && starts.contains(static_cast<std::uint32_t>(target))) return;
  faults.add(in_code(instruction.offset), format("%s to %s does not land on an instruction of its body (%s..%s)",
                                                 instruction.row->name.data(), hex(static_cast<std::uint32_t>(target)).c_str(),
                                                 hex(body.start).c_str(), hex(body.end - 1).c_str()));
}

// LDGLBADDR needs 2 bytes at its address, every other global access 4.
std::int32_t global_access_width(const Instruction& instruction) { return instruction.opcode == op::LDGLBADDR ? 2 : 4; }

// Global variables are data in the code, never inside a body.
void check_global(ByteView code, const CodeMap& map, const Instruction& instruction, Faults& faults) {
  // Only the low 16 bits of the operand count as the address.
  const std::uint32_t position = static_cast<std::uint16_t>(instruction.operand);
  const std::string where = in_code(instruction.offset);
  // The whole width must fit: in 100 bytes of code, a 4-byte access at 98 is a fault.
  if (!code.has(position, static_cast<std::size_t>(global_access_width(instruction)))) {
    faults.add(where, format("%s %s lies outside the code", instruction.row->name.data(), hex(position).c_str()));
    return;
  }
  if (auto region = map.region_at(position))
    faults.add(where, format("%s %s lies inside the body or record at %s", instruction.row->name.data(),
                             hex(position).c_str(), hex(region->first).c_str()));
}

// Holds references to check_bodies' locals, so it must not outlive that call.
struct Targets {
  const CodeMap& map;
  const std::set<std::uint32_t>& procedures;  // from the debugger records
  bool have_procedure_records;
};

// The records show code offsets from 0x8000 up as asterisks, so calls
// there cannot be held against them.
constexpr std::uint32_t first_offset_records_cannot_show = 0x8000;

void check_call(const Targets& targets, const Instruction& instruction, Faults& faults) {
  const std::uint32_t target = static_cast<std::uint16_t>(instruction.operand);
  // A call is judged only when debugger records exist and its target is below 0x8000; in every
  // other case it passes.
  if (targets.have_procedure_records && target < first_offset_records_cannot_show && !targets.procedures.contains(target))
    faults.add(in_code(instruction.offset), format("CALL %s lands on no procedure of the debugger records", hex(target).c_str()));
}

void check_external(ByteView code, const CodeMap& map, const Instruction& instruction, Faults& faults) {
  const std::uint32_t target = static_cast<std::uint16_t>(instruction.operand);
  // Faults when the target lies past the code, inside a body or menu record, or where no external
  // entry can be read, tested in that order.
  if (target >= code.size() || map.region_at(target) || !read_external_entry(code, target))
    faults.add(in_code(instruction.offset), format("CALLEXT %s lands on no external procedure entry", hex(target).c_str()));
}

void check_instruction(ByteView code, const Targets& targets, const Body& body, const std::set<std::uint32_t>& starts,
                       const Instruction& instruction, std::size_t index, Faults& faults) {
  const std::string where = in_code(instruction.offset);
  // A command is only looked up in the command table; the return skips the operand checks and the
  // PARMS/ENTER placement check.
  if (instruction.is_command()) {
    if (!command_name(instruction.command)) faults.add(where, format("command %d is not in the command table", instruction.command));
    return;
  }
  // Operand kinds not named here get no check.
  switch (instruction.operands()) {
    case Operands::jump_byte:
    case Operands::jump_word: check_jump(body, starts, instruction, faults); break;
    case Operands::local_byte:
    case Operands::local_word:
    case Operands::temporary: check_frame_offset(body, instruction, faults); break;
    case Operands::global_byte:
    case Operands::global_word: check_global(code, targets.map, instruction, faults); break;
    case Operands::procedure: check_call(targets, instruction, faults); break;
    case Operands::external: check_external(code, targets.map, instruction, faults); break;
    default: break;
  }
  // PARMS and ENTER belong at index 0, or ENTER at index 1 when the body has parameter bytes.
  // ENTER at index 1 of a body with parameter_bytes 0 is a fault, and so is PARMS at index 1.
  const bool entry_place = index == 0 || (index == 1 && instruction.opcode == op::ENTER && body.parameter_bytes != 0);
  if ((instruction.opcode == op::PARMS || instruction.opcode == op::ENTER) && !entry_place)
    faults.add(where, format("%s inside the body that starts at %s", instruction.row->name.data(), hex(body.start).c_str()));
}

void check_body(ByteView code, const Targets& targets, const Body& body, Faults& faults) {
  const std::set<std::uint32_t> starts = instruction_starts(body);
  for (std::size_t i = 0; i < body.instructions.size(); ++i)
    check_instruction(code, targets, body, starts, body.instructions[i], i, faults);
  // Tested only for a body decoded whole, since otherwise its last instruction is not its real
  // end; an empty instruction list counts as having no RET.
  if (body.decoded_whole && (body.instructions.empty() || body.instructions.back().opcode != op::RET))
    faults.add(in_code(body.start), "body does not end in RET");
}

void check_lines(ByteView code, const CodeMap& map, const DebuggerInformation& debugger, Faults& faults) {
  // Unlike instruction_starts, these starts span every body.
  std::set<std::uint32_t> starts;
  for (const auto& [start, body] : map.bodies)
    for (const Instruction& instruction : body.instructions) starts.insert(instruction.offset);
  // A line is skipped when it has no offset, when its offset lies past the code, or when it
  // matches an instruction start.
  for (const LineRecord& line : debugger.lines) {
    // Offsets outside the code are the records' faults already.
    if (!line.offset.value || *line.offset.value >= static_cast<std::int64_t>(code.size()) ||
        starts.contains(static_cast<std::uint32_t>(*line.offset.value)))
      continue;
    faults.add(format("line %s", shown(line.line).c_str()),
               format("code offset %s is no instruction start of a body",
                      hex(static_cast<std::uint32_t>(*line.offset.value)).c_str()));
  }
}

}  // namespace

void check_bodies(ByteView code, const CodeMap& map, const DebuggerInformation& debugger, Faults& faults) {
  std::set<std::uint32_t> procedures;
  for (const ProcedureRecord& record : debugger.procedures_list)
    if (record.start.value) procedures.insert(static_cast<std::uint32_t>(*record.start.value));
  // Without debugger records the procedure set is empty and have_procedure_records is false, so no
  // CALL is faulted.
  const Targets targets{map, procedures, debugger.present};
  // The map is ordered by start, so bodies are checked, and their faults added, in rising offset
  // order.
  for (const auto& [start, body] : map.bodies) check_body(code, targets, body, faults);
  check_lines(code, map, debugger, faults);
}

}  // namespace omldump
