#pragma once
// Runs the integer part of the byte code the way the editor's interpreter
// is required to: an accumulator, an evaluation stack, integer locals by
// frame offset and jumps measured from their operand. Tests use it to check
// what compiled expressions compute rather than only which bytes they are.
#include "codegen/instructions.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace omlc_test {

class ByteCodeRunner {
 public:
  std::map<std::int32_t, std::int32_t> locals;

  // Values left on the evaluation stack when the run ended.
  std::size_t stack_depth() const { return stack_.size(); }

  // The accumulator at the end of the code or at RET or HALT; nothing when
  // the code holds an instruction the runner does not know, runs off its
  // stack or loops.
  std::optional<std::int32_t> run(std::span<const std::uint8_t> code) {
    code_ = code;
    stack_.clear();
    std::int32_t acc = 0;
    std::size_t pc = 0;
    for (int steps = 0; pc < code.size(); ++steps) {
      if (steps > 100000) return std::nullopt;
      const int opcode = code[pc++];
      if (opcode == codegen::op::RET || opcode == codegen::op::HALT) return acc;
      if (const std::optional<std::int32_t> jumped = jump(opcode, pc, acc)) {
        if (*jumped < 0) return std::nullopt;
        pc = static_cast<std::size_t>(*jumped);
        continue;
      }
      if (!step(opcode, pc, acc)) return std::nullopt;
    }
    return acc;
  }

 private:
  std::int64_t operand(std::size_t& pc, int bytes, bool is_signed) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(pc + i < code_.size() ? code_[pc + i] : 0) << (8 * i);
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

  bool step(int opcode, std::size_t& pc, std::int32_t& acc) {
    namespace op = codegen::op;
    std::int32_t left = 0;
    switch (opcode) {
      case op::PUSHZERO: stack_.push_back(0); return true;
      case op::PUSHONE: stack_.push_back(1); return true;
      case op::PUSH: stack_.push_back(acc); return true;
      case op::LDZERO: acc = 0; return true;
      case op::LDONE: acc = 1; return true;
      case op::LDLITBYTE: acc = static_cast<std::int32_t>(operand(pc, 1, true)); return true;
      case op::LDLITINT: acc = static_cast<std::int32_t>(operand(pc, 2, true)); return true;
      case op::LDLITLONG: acc = static_cast<std::int32_t>(operand(pc, 4, true)); return true;
      case op::LDLOCB: acc = locals[static_cast<std::int32_t>(operand(pc, 1, true))]; return true;
      case op::LDLOC: acc = locals[static_cast<std::int32_t>(operand(pc, 2, true))]; return true;
      case op::STLOCB: locals[static_cast<std::int32_t>(operand(pc, 1, true))] = acc; return true;
      case op::STLOC: locals[static_cast<std::int32_t>(operand(pc, 2, true))] = acc; return true;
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

  std::span<const std::uint8_t> code_;
  std::vector<std::int32_t> stack_;
};

}  // namespace omlc_test
