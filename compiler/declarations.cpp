/*
 * Creates and finds the symbol of the current token for the parsers of declarations and operands,
 * and reads small constructs made of words. Every new name passes through
 * create_current_identifier, which refuses keywords and reserved names before it creates the
 * symbol. declare_or_complete_global then either fills in a fresh global or reconciles it with an
 * earlier declaration, and places a waiting label once the address is known. Lookups use the
 * lexer's hash for identifiers and can follow a register set into one of its members. The
 * word-list helpers match in any letter case, and color_expression builds an attribute number from
 * them.
 */
#include "compiler/declarations.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "diagnostics/formatter.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/source_reader.h"
#include "source/token.h"
#include "vocabulary/command_table.h"
#include "vocabulary/name_order.h"

#include <array>

namespace compiler {
namespace {

namespace code = source::token_code;
using symbols::Created;
using symbols::Kind;
using symbols::Symbol;
namespace flag = symbols::flag;
namespace type = symbols::type;

// The order matters: a name's index is its colour number, 0 to 7, which is added as the
// foreground, or 16 times it as the background.
constexpr std::array<std::string_view, 8> color_names = {"black", "blue",    "green",  "cyan",
                                                         "red",   "magenta", "yellow", "white"};

// Only a plain identifier may be declared. Any other token code here is reported as a reserved
// keyword, and reading then goes on.
void refuse_keyword(Context& cx) {
  const source::Token& token = source::current_token(cx.tokens());
  if (token.code != code::identifier)
    diagnostics::report_reserved_keyword(token.text, source::current_token_position(cx.tokens()));
}

bool current_word_is(Context& cx, std::string_view word) {
  return vocabulary::same_name(source::current_token(cx.tokens()).text, word);
}

// A key definition's or a menu's address is fixed when its table or record
// is placed, not where its declaration is read.
bool definition_placed_later(Context& cx) {
  DeclarationContext context = cx.compiling.block.context;
  return context == DeclarationContext::key_definition || context == DeclarationContext::menu;
}

// A differing kind or type is error 217, but the completion goes on. In forward mode it stops
// there, so a forward head never counts as the definition. Otherwise a symbol that is already
// defined or assigned is a duplicate (327). An address below -1 goes to place_label_here at the
// current code position, except for key definitions and menus. The symbol's position then moves to
// this declaration.
void complete_earlier_declaration(Context& cx, Symbol& symbol, Kind kind, std::uint32_t symbol_type) {
  const source::Token& token = source::current_token(cx.tokens());
  if (symbol.kind != kind || symbol.type != symbol_type)
    diagnostics::report(217, diagnostics::format_message("Error in redeclaration of '%s'", {token.text}));
  if (cx.compiling.block.modes.forward) return;
  if (symbol.has(flag::defined | flag::assigned))
    diagnostics::report(327, diagnostics::format_message("duplicate identifier '%fs'", {token.text}));
  if (!definition_placed_later(cx) && symbol.address < -1)
    codegen::place_label_here(cx.fixups, cx.code_buffer, cx.fixups.reference, symbol.address);
  symbol.file = token.file;
  symbol.line = token.line;
  symbol.column = token.column;
}

// A new record also learns the debugger's index of the file it is in.
Created create_current_identifier(Context& cx, bool global, bool quiet) {
  refuse_keyword(cx);
  const source::Token& token = source::current_token(cx.tokens());
  symbols::refuse_reserved_name(token.text, source::current_token_position(cx.tokens()),
                                source::internal_mode(cx.sources));
  Created created =
      symbols::create_in_scope(cx.symbols, token.text, source::current_token_position(cx.tokens()), global, quiet);
  // Only a fresh symbol takes the token's debug file; an existing symbol keeps the file of its
  // first declaration.
  if (!created.existed) created.symbol->debug_source = token.debug_file;
  return created;
}

}  // namespace

// Passes quiet as false; declare_or_complete_global passes true because it handles an existing
// name itself.
Symbol* declare_current_identifier(Context& cx, bool global) {
  return create_current_identifier(cx, global, false).symbol;
}

// A fresh global gets the kind, the type and, only in public mode, the public flag; all its other
// flags start clear. The name token is consumed on both paths.
Created declare_or_complete_global(Context& cx, Kind kind, std::uint32_t symbol_type) {
  Created created = create_current_identifier(cx, true, true);
  Symbol& symbol = *created.symbol;
  if (created.existed) {
    complete_earlier_declaration(cx, symbol, kind, symbol_type);
  } else {
    symbol.kind = kind;
    symbol.type = symbol_type;
    symbol.flags = cx.compiling.block.modes.public_ ? flag::public_ : 0;
  }
  source::next_token(cx.tokens());
  return created;
}

Symbol* member_named_next(Context& cx, Symbol& set) {
  // Naming the set marks it used and assigned before its member is looked up.
  set.flags |= flag::used | flag::assigned;
  source::next_token(cx.tokens());
  // A missing "." is reported by expect_punctuation. The member is then looked up by the current
  // token's text in the set's own member scope.
  source::expect_punctuation(cx.tokens(), code::period);
  return symbols::find_in_scope(cx.symbols, *set.members, source::current_token(cx.tokens()).text);
}

Symbol* find_current_identifier(Context& cx, bool member_access) {
  // The lexer hashed an identifier's name as it read it.
  const source::Token& token = source::current_token(cx.tokens());
  auto& table = cx.symbols;
  // Only identifier tokens reuse the lexer's hash; any other token is found by its text alone.
  Symbol* symbol = token.code == code::identifier ? symbols::find(table, token.text, token.name_hash)
                                                  : symbols::find(table, token.text);
  // Without member access, or when the symbol is null or is not a set with members, the symbol is
  // returned as found (possibly null) and the token stays current.
  if (!member_access || !names_members(symbol)) return symbol;
  return member_named_next(cx, *symbol);
}

int find_in_word_list(Context& cx, std::span<const std::string_view> words) {
  // The first match wins, so a word that is listed twice always gives its lower index.
  for (std::size_t i = 0; i < words.size(); ++i)
    if (current_word_is(cx, words[i])) return static_cast<int>(i);
  return -1;
}

int find_in_word_list_or_report(Context& cx, std::span<const std::string_view> words) {
  int index = find_in_word_list(cx, words);
  // An unknown word is reported and taken as index 0, so the caller always gets a usable index;
  // for example, an unknown colour counts as black.
  if (index < 0) {
    diagnostics::report(335, diagnostics::format_message("Undefined symbol '%s' encountered",
                                                         {source::current_token(cx.tokens()).text}));
    index = 0;
  }
  source::next_token(cx.tokens());
  return index;
}

int passing_code_of_modifier_or_report(Context& cx, std::string_view word) {
  // A negative code means the word is unknown; byte is the fallback, so the parameter still gets a
  // passing code.
  int code = vocabulary::passing_code_of_modifier(word);
  if (code >= 0) return code;
  diagnostics::report_undefined_symbol_at(word, source::current_token_position(cx.tokens()));
  return vocabulary::passing::byte;
}

Symbol* expect_type(Context& cx, std::string_view name, Kind kind) {
  // A missing symbol, or one of another kind, is error 336 with the expected type's name; the
  // symbol is still returned, possibly null.
  Symbol* symbol = symbols::find(cx.symbols, source::current_token(cx.tokens()).text);
  if (!symbol || symbol->kind != kind)
    diagnostics::report(336, diagnostics::format_message("'%s' type expected", {name}));
  return symbol;
}

std::uint16_t color_expression(Context& cx) {
  // Skips the keyword color; the optional words must come in the order blink, intense, bright.
  source::next_token(cx.tokens());
  source::expect_left_parenthesis(cx.tokens());
  std::uint16_t attribute = 0;
  bool blink = current_word_is(cx, "blink");
  if (blink) source::next_token(cx.tokens());
  bool intense = current_word_is(cx, "intense");
  if (intense) source::next_token(cx.tokens());
  // blink and intense set the same bit, 0x80.
  if (blink || intense) attribute |= 0x80;
  if (current_word_is(cx, "bright")) {
    attribute |= 0x08;
    source::next_token(cx.tokens());
  }
  // Colours are added, not ORed. For example, "color(blink bright red on blue)" gives 0x80 | 0x08
  // = 0x88, plus red 4 = 0x8C, plus 16 * blue 1 = 0x9C.
  attribute = static_cast<std::uint16_t>(attribute + find_in_word_list_or_report(cx, color_names));
  if (current_word_is(cx, "on")) {
    source::next_token(cx.tokens());
    attribute = static_cast<std::uint16_t>(attribute + 16 * find_in_word_list_or_report(cx, color_names));
  }
  source::expect_right_parenthesis(cx.tokens());
  return attribute;
}

}  // namespace compiler
