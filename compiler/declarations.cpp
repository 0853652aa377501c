#include "compiler/declarations.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "compiler/compiling_state.h"
#include "compiler/module_records.h"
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

constexpr std::array<std::string_view, 8> color_names = {"black", "blue",    "green",  "cyan",
                                                         "red",   "magenta", "yellow", "white"};

void refuse_keyword() {
  const source::Token& token = source::current_token(tokens());
  if (token.code != code::identifier)
    diagnostics::report_reserved_keyword(token.text, source::current_token_position(tokens()));
}

bool current_word_is(std::string_view word) {
  return vocabulary::same_name(source::current_token(tokens()).text, word);
}

// A key definition's or a menu's address is fixed when its table or record
// is placed, not where its declaration is read.
bool definition_placed_later() {
  DeclarationContext context = declaration_context();
  return context == DeclarationContext::key_definition || context == DeclarationContext::menu;
}

void complete_earlier_declaration(Symbol& symbol, Kind kind, std::uint32_t symbol_type) {
  const source::Token& token = source::current_token(tokens());
  if (symbol.kind != kind || symbol.type != symbol_type)
    diagnostics::report(217, diagnostics::format_message("Error in redeclaration of '%s'", {token.text}));
  if (declaration_modes().forward) return;
  if (symbol.has(flag::defined | flag::assigned))
    diagnostics::report(327, diagnostics::format_message("duplicate identifier '%fs'", {token.text}));
  if (!definition_placed_later() && symbol.address < -1)
    codegen::place_label_here(fixups(), code_buffer(), fixups().reference, symbol.address);
  symbol.file = token.file;
  symbol.line = token.line;
  symbol.column = token.column;
}

// A new record also learns the debugger's index of the file it is in.
Created create_current_identifier(bool global, bool quiet) {
  refuse_keyword();
  const source::Token& token = source::current_token(tokens());
  symbols::refuse_reserved_name(token.text, source::current_token_position(tokens()), source::internal_mode(sources()));
  Created created =
      symbols::create_in_scope(symbol_table(), token.text, source::current_token_position(tokens()), global, quiet);
  if (!created.existed) created.symbol->debug_source = token.debug_file;
  return created;
}

}  // namespace

Symbol* declare_current_identifier(bool global) { return create_current_identifier(global, false).symbol; }

Created declare_or_complete_global(Kind kind, std::uint32_t symbol_type) {
  Created created = create_current_identifier(true, true);
  Symbol& symbol = *created.symbol;
  if (created.existed) {
    complete_earlier_declaration(symbol, kind, symbol_type);
  } else {
    symbol.kind = kind;
    symbol.type = symbol_type;
    symbol.flags = declaration_modes().public_ ? flag::public_ : 0;
  }
  source::next_token(tokens());
  return created;
}

bool names_members(const Symbol* symbol) {
  return symbol && symbol->type == type::register_set && symbol->members;
}

Symbol* member_named_next(Symbol& set) {
  set.flags |= flag::used | flag::assigned;
  source::next_token(tokens());
  source::expect_punctuation(tokens(), code::period);
  return symbols::find_in_scope(symbol_table(), *set.members, source::current_token(tokens()).text);
}

Symbol* find_current_identifier(bool member_access) {
  // The lexer hashed an identifier's name as it read it.
  const source::Token& token = source::current_token(tokens());
  auto& table = symbol_table();
  Symbol* symbol = token.code == code::identifier ? symbols::find(table, token.text, token.name_hash)
                                                  : symbols::find(table, token.text);
  if (!member_access || !names_members(symbol)) return symbol;
  return member_named_next(*symbol);
}

int find_in_word_list(std::span<const std::string_view> words) {
  for (std::size_t i = 0; i < words.size(); ++i)
    if (current_word_is(words[i])) return static_cast<int>(i);
  return -1;
}

int find_in_word_list_or_report(std::span<const std::string_view> words) {
  int index = find_in_word_list(words);
  if (index < 0) {
    diagnostics::report(335, diagnostics::format_message("Undefined symbol '%s' encountered",
                                                         {source::current_token(tokens()).text}));
    index = 0;
  }
  source::next_token(tokens());
  return index;
}

int passing_code_of_modifier_or_report(std::string_view word) {
  int code = vocabulary::passing_code_of_modifier(word);
  if (code >= 0) return code;
  diagnostics::report_undefined_symbol_at(word, source::current_token_position(tokens()));
  return vocabulary::passing::byte;
}

Symbol* expect_type(std::string_view name, Kind kind) {
  Symbol* symbol = symbols::find(symbol_table(), source::current_token(tokens()).text);
  if (!symbol || symbol->kind != kind)
    diagnostics::report(336, diagnostics::format_message("'%s' type expected", {name}));
  return symbol;
}

std::uint16_t color_expression() {
  source::next_token(tokens());
  source::expect_left_parenthesis(tokens());
  std::uint16_t attribute = 0;
  bool blink = current_word_is("blink");
  if (blink) source::next_token(tokens());
  bool intense = current_word_is("intense");
  if (intense) source::next_token(tokens());
  if (blink || intense) attribute |= 0x80;
  if (current_word_is("bright")) {
    attribute |= 0x08;
    source::next_token(tokens());
  }
  attribute = static_cast<std::uint16_t>(attribute + find_in_word_list_or_report(color_names));
  if (current_word_is("on")) {
    source::next_token(tokens());
    attribute = static_cast<std::uint16_t>(attribute + 16 * find_in_word_list_or_report(color_names));
  }
  source::expect_right_parenthesis(tokens());
  return attribute;
}

}  // namespace compiler
