#pragma once
// Calls of the editor's built-in commands, with arguments that fit each
// parameter's type and passing code, taken from the compiler's own
// command table.
#include <cstdint>
#include <string>

namespace generator {

class ProgramGenerator;
struct BodyContext;

// A call of a command with that result type (0 for any, as a statement;
// 0x12 an integer or boolean; 0x28 a string), as source text.
std::string write_builtin_call(ProgramGenerator& g, BodyContext& body, std::uint32_t result_type);

}  // namespace generator
