/*
 * Fills, searches and checks the symbol table. enter_predefined_symbols seeds the global scope
 * with fixed constants and the special symbols, using name hashes worked out at compile time.
 * create_in_scope enters declared names, and lookups pass through mark_found, which sets the used
 * flag unless a UsageMarkingOff guard is alive. When a scope ends, check_scope walks it in
 * declaration order: it reports usage diagnostics, descends into register-set members, and hands
 * debuggable variables to a visitor.
 */
#include "symbols/symbol_table.h"

#include "diagnostics/formatter.h"
#include "symbols/hash.h"
#include "vocabulary/command_table.h"

namespace symbols {
namespace {

struct Predefined {
  std::string_view name;
  std::uint32_t type;
  std::int32_t value;
};

constexpr Predefined predefined_constants[] = {
    {"False", type::boolean, 0},
    {"Off", type::boolean, 0},
    {"On", type::boolean, 1},
    {"True", type::boolean, 1},
    {"MaxInt", type::integer, 2147483647},
    {"MinInt", type::integer, -2147483647 - 1},
    {"MaxLineLen", type::integer, 32000},
    {"MaxStringLen", type::integer, 255},
    {"OMLC_INVOKED", type::integer, 1},
    {"EDITOR_VERSION", type::integer, 0x4500},
    {"_UI_MACRO_", type::integer, 0},
    {"INTERNAL_VERSION", type::integer, 0x3060},
    {"WIN32", type::integer, 1},
    {"WIN32CONSOLE", type::integer, 1},
};

struct SpecialSymbol {
  std::string_view name;
  Kind kind;
  std::uint32_t type;
};

// The order must follow enum Special: enter_predefined_symbols stores row i in table.special[i].
constexpr SpecialSymbol special_symbols[] = {
    {"Main", Kind::procedure, type::none},
    {"WhenLoaded", Kind::procedure, type::none},
    {"WhenPurged", Kind::procedure, type::none},
    {"MainMenu", Kind::menu, type::integer},
};

// The predefined names are fixed and distinct and none is a built-in
// command (a test checks it), so they are entered without the checks a
// declared name goes through, and their hashes are worked out at compile
// time: every compilation starts with them.
Symbol* create_predefined(Scope& global, std::string_view name, std::uint32_t hash, Kind kind,
                          std::uint32_t symbol_type, std::uint32_t flags) {
  auto symbol = std::make_unique<Symbol>();
  symbol->global = true;
  symbol->kind = kind;
  symbol->type = symbol_type;
  symbol->flags = flags;
  symbol->name = std::string(name);
  // The hash comes precomputed, so it must equal name_hash(name), or find would miss the record.
  return global.add(std::move(symbol), hash);
}

template <typename Row, std::size_t count>
constexpr std::array<std::uint32_t, count> hashes_of(const Row (&rows)[count]) {
  std::array<std::uint32_t, count> hashes{};
  // The same hash as name_hash, so lookups of these names find the records entered with it.
  for (std::size_t i = 0; i < count; ++i) hashes[i] = hash::text_hash_ignoring_case(rows[i].name);
  return hashes;
}

void report_at_declaration(int number, std::string_view format, const Symbol& symbol) {
  diagnostics::report_at(number, diagnostics::format_message(format, {full_name(symbol)}),
                         {symbol.file, symbol.line, symbol.column});
}

// flag::predefined includes the constant bit, so predefined constants, the special symbols and -d
// symbols never reach the checks below. Only one report is made, chosen in this order. For
// example, flags used|assigned match no case and give no report.
void check_record(const Symbol& symbol) {
  if (symbol.has(flag::constant)) return;
  if (symbol.has(flag::used) && !symbol.has(flag::assigned))
    report_at_declaration(224, "'%fs' declared but not defined", symbol);
  else if (!symbol.has(flag::used) && symbol.has(flag::assigned) && symbol.kind == Kind::variable)
    report_at_declaration(2, "'%fs' is assigned a value but never used", symbol);
  else if (!symbol.has(flag::used))
    report_at_declaration(1, "'%fs' declared but never used", symbol);
}

// A set's members are checked and visited right after the set. The set itself never reaches the
// visitor, because is_debugged_variable refuses a register set.
void check_scope(const Scope& scope, bool checks, const VariableVisitor& variables) {
  for (const auto& symbol : scope.in_declaration_order()) {
    if (checks) check_record(*symbol);
    if (symbol->members) check_scope(*symbol->members, checks, variables);
    if (variables && is_debugged_variable(*symbol)) variables(*symbol);
  }
}

}  // namespace

bool is_debugged_variable(const Symbol& symbol) {
  return symbol.kind == Kind::variable && !symbol.has(flag::constant) && symbol.type != type::register_set;
}


// The earlier setting is saved and restored, so nested guards leave marking as the outer guard
// expects.
UsageMarkingOff::UsageMarkingOff(SymbolTableState& table) : table_(table), saved_(table.usage_marking) {
  table.usage_marking = false;
}
UsageMarkingOff::~UsageMarkingOff() { table_.usage_marking = saved_; }

void enter_predefined_symbols(SymbolTableState& table) {
  static constexpr auto constant_hashes = hashes_of(predefined_constants);
  static constexpr auto special_hashes = hashes_of(special_symbols);
  // Reserving for every row up front lets the slots grow at most once.
  table.global.reserve(std::size(predefined_constants) + std::size(special_symbols));
  for (std::size_t i = 0; i < std::size(predefined_constants); ++i) {
    const Predefined& constant = predefined_constants[i];
    create_predefined(table.global, constant.name, constant_hashes[i], Kind::variable, constant.type,
                      flag::predefined)->value = constant.value;
  }
  for (std::size_t i = 0; i < std::size(special_symbols); ++i) {
    const SpecialSymbol& special = special_symbols[i];
    table.special[i] =
        create_predefined(table.global, special.name, special_hashes[i], special.kind, special.type, flag::constant);
  }
}

Symbol* special_symbol(const SymbolTableState& table, Special which) {
  return table.special[static_cast<std::size_t>(which)];
}

void refuse_reserved_name(std::string_view name, diagnostics::SourcePosition position, bool internal_mode) {
  if (vocabulary::find_command(name, internal_mode)) diagnostics::report_reserved_keyword(name, position);
}

// A name already in the scope is returned as it is, untouched. A new record has no kind and no
// flags, so the caller must set them.
Created create_in_scope(SymbolTableState& table, std::string_view name, diagnostics::SourcePosition position,
                        bool global, bool quiet) {
  Scope& scope = global ? table.global : table.local;
  if (Symbol* existing = scope.find(name)) {
    if (!quiet) diagnostics::report_duplicate_identifier(name, position);
    return {existing, true};
  }
  auto symbol = std::make_unique<Symbol>();
  symbol->global = global;
  symbol->file = position.file;
  symbol->line = position.line;
  symbol->column = position.column;
  symbol->name = std::string(name);
  return {scope.add(std::move(symbol)), false};
}

void define_command_line_symbol(SymbolTableState& table, std::string_view name, std::int32_t value,
                                bool internal_mode) {
  // A -d symbol has no source position, hence -1 in every field.
  refuse_reserved_name(name, {-1, -1, -1}, internal_mode);
  // A repeat is reported, but the record found is still overwritten below.
  Symbol* symbol = create_in_scope(table, name, {-1, -1, -1}, true, false).symbol;
  symbol->kind = Kind::variable;
  symbol->type = type::integer;
  symbol->flags = flag::predefined;
  symbol->value = value;
}

void mark_interface_compilation(SymbolTableState& table) {
  // Scope::find is called directly here, so the constant is not marked as used.
  if (Symbol* symbol = table.global.find("_UI_MACRO_")) symbol->value = 1;
}

Symbol* find_in_scope(SymbolTableState& table, const Scope& scope, std::string_view name) {
  return mark_found(table, scope.find(name));
}

Symbol* find(SymbolTableState& table, std::string_view name) { return find(table, name, name_hash(name)); }

std::string full_name(const Symbol& symbol) {
  return symbol.parent ? full_name(*symbol.parent) + "." + symbol.name : symbol.name;
}

// The checks and the callback run before clear, which destroys the records.
void end_local_scope(SymbolTableState& table, bool checks, const VariableVisitor& variables) {
  check_scope(table.local, checks, variables);
  if (table.local_scope_ending) table.local_scope_ending(table.local);
  table.local.clear();
}

// The global scope is always checked and never emptied.
void end_global_scope(const SymbolTableState& table, const VariableVisitor& variables) {
  check_scope(table.global, true, variables);
}

}  // namespace symbols
