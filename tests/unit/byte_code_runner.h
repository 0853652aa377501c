#pragma once
// Runs the integer part of the byte code the way the editor's interpreter
// is required to: an accumulator, an evaluation stack, integer locals by
// frame offset, global integers inside the code, calls with their
// parameters, and jumps measured from their operand. Tests use it to check
// what compiled code computes rather than only which bytes it is.
#include "codegen/instructions.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace omlc_test {

class ByteCodeRunner {
 public:
  // The frame of the code that run() starts, by frame offset.
  std::map<std::int32_t, std::int32_t> locals;

  // Values left on the evaluation stack when the run ended.
  std::size_t stack_depth() const { return stack_.size(); }

  // Runs from the start of the code. The accumulator at the end of the code
  // or at RET or HALT; nothing when the code holds an instruction the
  // runner does not know, runs off its stack or loops.
  std::optional<std::int32_t> run(std::span<const std::uint8_t> code) {
    memory_.assign(code.begin(), code.end());
    stack_.clear();
    frames_.assign(1, Frame{});
    frames_[0].locals = locals;
    const std::optional<std::int32_t> result = execute(0, true);
    locals = frames_.empty() ? locals : frames_[0].locals;
    return result;
  }

  // Calls the procedure at entry with integer arguments pushed in order,
  // as a compiled call does, and returns its result. The code is the whole
  // code section, so that calls and global variables find their targets.
  std::optional<std::int32_t> call(std::span<const std::uint8_t> code, std::size_t entry,
                                   const std::vector<std::int32_t>& arguments) {
    memory_.assign(code.begin(), code.end());
    stack_.assign(arguments.begin(), arguments.end());
    frames_.assign(1, Frame{});
    return execute(entry, false);
  }

 private:
  struct Frame {
    std::map<std::int32_t, std::int32_t> locals;
    std::size_t return_to = 0;
  };

  static constexpr long longest_run = 20000000;
  static constexpr std::int32_t first_parameter_offset = 12;

  // Runs from pc until the outermost RET (or, when the end ends the run,
  // the end of the code).
  std::optional<std::int32_t> execute(std::size_t pc, bool end_ends_run) {
    std::int32_t acc = 0;
    for (long steps = 0; pc < memory_.size(); ++steps) {
      if (steps > longest_run) return std::nullopt;
      const int opcode = memory_[pc++];
      if (opcode == codegen::op::HALT) return acc;
      if (opcode == codegen::op::RET) {
        if (frames_.size() == 1) return acc;
        pc = frames_.back().return_to;
        frames_.pop_back();
        continue;
      }
      if (opcode == codegen::op::CALL) {
        const auto target = static_cast<std::size_t>(operand(pc, 2, false));
        frames_.push_back({{}, pc});
        pc = target;
        continue;
      }
      if (const std::optional<std::int32_t> jumped = jump(opcode, pc, acc)) {
        if (*jumped < 0) return std::nullopt;
        pc = static_cast<std::size_t>(*jumped);
        continue;
      }
      if (!step(opcode, pc, acc)) return std::nullopt;
    }
    if (end_ends_run) return acc;
    return std::nullopt;
  }

  std::int64_t operand(std::size_t& pc, int bytes, bool is_signed) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(pc + i < memory_.size() ? memory_[pc + i] : 0) << (8 * i);
    pc += static_cast<std::size_t>(bytes);
    if (!is_signed || bytes == 4) return static_cast<std::int32_t>(value);
    const std::uint32_t sign = 1u << (8 * bytes - 1);
    return static_cast<std::int64_t>(value ^ sign) - sign;
  }

  // The target of a jump that is taken; the position after it when it is
  // not; nothing when the opcode is no jump.
  std::optional<std::int32_t> jump(int opcode, std::size_t& pc, std::int32_t acc) {
    namespace op = codegen::op;
    bool is_short = opcode >= op::JMPS && opcode <= op::JZS;
    if (!is_short && (opcode < op::JMP || opcode > op::JZ)) return std::nullopt;
    const std::size_t origin = pc;
    const std::int64_t displacement = operand(pc, is_short ? 1 : 2, true);
    const int kind = is_short ? opcode - (op::JMPS - op::JMP) : opcode;
    const bool taken = kind == op::JMP || (kind == op::JNZ && acc != 0) || (kind == op::JZ && acc == 0);
    if (!taken) return static_cast<std::int32_t>(pc);
    return static_cast<std::int32_t>(static_cast<std::int64_t>(origin) + displacement);
  }

  bool pop(std::int32_t& value) {
    if (stack_.empty()) return false;
    value = stack_.back();
    stack_.pop_back();
    return true;
  }

  static std::int32_t wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

  std::map<std::int32_t, std::int32_t>& frame() { return frames_.back().locals; }

  // Global integers live in the code, little-endian; a position outside it
  // ends the run.
  std::int32_t read_global(std::size_t position) const {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(memory_[position + i]) << (8 * i);
    return static_cast<std::int32_t>(value);
  }
  void write_global(std::size_t position, std::int32_t value) {
    for (std::size_t i = 0; i < 4; ++i) memory_[position + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
  }
  bool load_global(std::size_t position, std::int32_t& acc) const {
    if (position + 4 > memory_.size()) return false;
    acc = read_global(position);
    return true;
  }
  bool store_global(std::size_t position, std::int32_t acc) {
    if (position + 4 > memory_.size()) return false;
    write_global(position, acc);
    return true;
  }

  // PARMS: the arguments on the stack become the parameters, the last one
  // at offset 12 and each earlier one 4 bytes higher.
  bool take_parameters(std::int32_t bytes) {
    for (std::int32_t offset = first_parameter_offset; offset < first_parameter_offset + bytes; offset += 4) {
      std::int32_t value = 0;
      if (!pop(value)) return false;
      frame()[offset] = value;
    }
    return true;
  }

  bool step(int opcode, std::size_t& pc, std::int32_t& acc) {
    namespace op = codegen::op;
    std::int32_t left = 0;
    switch (opcode) {
      case op::PARMS: return take_parameters(static_cast<std::int32_t>(operand(pc, 2, false)));
      case op::ENTER: operand(pc, 2, false); return true;
      case op::PUSHZERO: stack_.push_back(0); return true;
      case op::PUSHONE: stack_.push_back(1); return true;
      case op::PUSH: stack_.push_back(acc); return true;
      case op::LDZERO: acc = 0; return true;
      case op::LDONE: acc = 1; return true;
      case op::LDLITBYTE: acc = static_cast<std::int32_t>(operand(pc, 1, true)); return true;
      case op::LDLITINT: acc = static_cast<std::int32_t>(operand(pc, 2, true)); return true;
      case op::LDLITLONG: acc = static_cast<std::int32_t>(operand(pc, 4, true)); return true;
      case op::LDLOCB: acc = frame()[static_cast<std::int32_t>(operand(pc, 1, true))]; return true;
      case op::LDLOC: acc = frame()[static_cast<std::int32_t>(operand(pc, 2, true))]; return true;
      case op::STLOCB: frame()[static_cast<std::int32_t>(operand(pc, 1, true))] = acc; return true;
      case op::STLOC: frame()[static_cast<std::int32_t>(operand(pc, 2, true))] = acc; return true;
      case op::LDGLBB: return load_global(static_cast<std::size_t>(operand(pc, 1, false)), acc);
      case op::LDGLB: return load_global(static_cast<std::size_t>(operand(pc, 2, false)), acc);
      case op::STGLBB: return store_global(static_cast<std::size_t>(operand(pc, 1, false)), acc);
      case op::STGLB: return store_global(static_cast<std::size_t>(operand(pc, 2, false)), acc);
      case op::DUP:
        if (stack_.empty()) return false;
        stack_.push_back(stack_.back());
        return true;
      case op::DROP: return pop(acc);
      case op::SWAP:
        if (stack_.empty()) return false;
        std::swap(acc, stack_.back());
        return true;
      case op::INC: acc = wrap(static_cast<std::int64_t>(acc) + 1); return true;
      case op::DEC: acc = wrap(static_cast<std::int64_t>(acc) - 1); return true;
      case op::BOOL: acc = acc != 0; return true;
      case op::ABS: acc = acc < 0 ? wrap(-static_cast<std::int64_t>(acc)) : acc; return true;
      case op::BNOT: acc = ~acc; return true;
      case op::NOT: acc = acc == 0; return true;
      case op::NEG: acc = wrap(-static_cast<std::int64_t>(acc)); return true;
      default: break;
    }
    if (!pop(left)) return false;
    const std::int64_t l = left;
    const std::int64_t r = acc;
    switch (opcode) {
      case op::MIN: acc = std::min(left, acc); return true;
      case op::MAX: acc = std::max(left, acc); return true;
      case op::MUL: acc = wrap(l * r); return true;
      case op::ADD: acc = wrap(l + r); return true;
      case op::SUB: acc = wrap(l - r); return true;
      // Division truncates toward zero; the one quotient that does not fit
      // 32 bits wraps around.
      case op::DIV:
        if (acc == 0) return false;
        acc = wrap(l / r);
        return true;
      case op::MOD:
        if (acc == 0) return false;
        acc = static_cast<std::int32_t>(l % r);
        return true;
      case op::SHL: acc = wrap(static_cast<std::int64_t>(static_cast<std::uint32_t>(left) << (acc & 31))); return true;
      case op::SHR: acc = left >> (acc & 31); return true;
      case op::BAND: acc = left & acc; return true;
      case op::BXOR: acc = left ^ acc; return true;
      case op::BOR: acc = left | acc; return true;
      case op::LT: acc = l < r; return true;
      case op::GT: acc = l > r; return true;
      case op::GE: acc = l >= r; return true;
      case op::LE: acc = l <= r; return true;
      case op::EQ: acc = l == r; return true;
      case op::NE: acc = l != r; return true;
      default: return false;
    }
  }

  std::vector<std::uint8_t> memory_;
  std::vector<std::int32_t> stack_;
  std::vector<Frame> frames_;
};

}  // namespace omlc_test
