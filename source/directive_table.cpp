#include "source/directive_table.h"

#include "vocabulary/letter_case.h"
#include "vocabulary/name_order.h"

#include <array>

namespace source {
namespace {

struct DirectiveRow {
  std::string_view name;
  Directive directive;
};

// Thirteen fixed names: a directive is rare enough next to ordinary tokens
// that a pass over them costs nothing worth a hash.
constexpr std::array<DirectiveRow, directive_count> directive_rows = {{
    {"include", Directive::include},
    {"define", Directive::define},
    {"ifdef", Directive::ifdef},
    {"ifndef", Directive::ifndef},
    {"ifexist", Directive::ifexist},
    {"ifnexist", Directive::ifnexist},
    {"if", Directive::if_},
    {"else", Directive::else_},
    {"endif", Directive::endif},
    {"error", Directive::error},
    {"warning", Directive::warning},
    {"warn", Directive::warn},
    {"message", Directive::message},
}};

}  // namespace

std::optional<Directive> directive_named(std::string_view name) {
  for (const DirectiveRow& row : directive_rows)
    if (vocabulary::same_name(row.name, name)) return row.directive;
  return std::nullopt;
}

bool opens_conditional_block(Directive directive) {
  switch (directive) {
    case Directive::ifdef:
    case Directive::ifndef:
    case Directive::ifexist:
    case Directive::ifnexist:
    case Directive::if_: return true;
    default: return false;
  }
}

}  // namespace source
