#pragma once
// The names of the compiler directives, recognised without regard to case.
#include <optional>
#include <string_view>

namespace source {

enum class Directive {
  include,
  define,
  ifdef,
  ifndef,
  ifexist,
  ifnexist,
  if_,
  else_,
  endif,
  error,
  warning,
  warn,
  message,
};

inline constexpr int directive_count = 13;

// None for a word that names no directive.
std::optional<Directive> directive_named(std::string_view name);

// The directives that open a conditional block.
bool opens_conditional_block(Directive directive);

}  // namespace source
