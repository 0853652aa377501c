#pragma once
// Declaring and finding the identifier of the current token: what the
// parsers ask of the symbol table while they read a declaration or an
// operand.
#include "compiler/context.h"
#include "symbols/symbol_table.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace compiler {

// Creates the current identifier in the global or the local scope; a keyword
// in its place is refused (342). The token stays current.
symbols::Symbol* declare_current_identifier(Context& cx, bool global);

// For procedures, menus, key definitions, command maps, help and data
// definitions: creates the name globally or completes an earlier
// declaration of it, and consumes the name token.
symbols::Created declare_or_complete_global(Context& cx, symbols::Kind kind, std::uint32_t symbol_type);

// Finds the current identifier (local scope first). With member access a
// register set is followed by "." and the member's name, and the member is
// the result. The token of the result stays current.
symbols::Symbol* find_current_identifier(Context& cx, bool member_access);
// A register set with members, whose name is followed by "." and a member.
inline bool names_members(const symbols::Symbol* symbol) {
  return symbol && symbol->type == symbols::type::register_set && symbol->members;
}
// Reads on past the set's name and the "." and finds the member named next;
// nullptr when the set has none of that name.
symbols::Symbol* member_named_next(Context& cx, symbols::Symbol& set);

// The index of the current token's text in the list (any letter case), or
// -1. The token stays current.
int find_in_word_list(Context& cx, std::span<const std::string_view> words);
// The same, but an unknown word is error 335 and gives 0; the token is
// consumed either way.
int find_in_word_list_or_report(Context& cx, std::span<const std::string_view> words);

// The passing code of an external procedure parameter's modifier word; an
// unknown word is reported as an undefined symbol at the current token and
// gives the byte code.
int passing_code_of_modifier_or_report(Context& cx, std::string_view word);

// Demands that the current identifier is declared as the kind:
// "'%s' type expected" with the name otherwise. The token stays current.
symbols::Symbol* expect_type(Context& cx, std::string_view name, symbols::Kind kind);

// "color(" [blink] [intense] [bright] name [on name] ")" as an attribute
// number, starting at the keyword color.
std::uint16_t color_expression(Context& cx);

}  // namespace compiler
