#pragma once
// The symbol table: the global scope for the whole compilation, the local
// scope of the body being compiled, the predefined symbols, and the checks
// made when a scope ends.
#include "diagnostics/diagnostics.h"
#include "symbols/scope.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace symbols {

enum class Special { main = 0, when_loaded = 1, when_purged = 2, main_menu = 3 };

struct SymbolTableState {
  Scope global;
  Scope local;
  std::array<Symbol*, 4> special{};  // Main, WhenLoaded, WhenPurged, MainMenu
  bool usage_marking = true;  // off while a lookup only classifies an identifier
  // Shown each local scope just before it is emptied: set only by a check
  // that wants the locals, so that a compilation pays nothing for it.
  std::function<void(const Scope& local)> local_scope_ending;
};

// Lookups in the table made while it lives only classify identifiers and
// mark nothing as used.
class UsageMarkingOff {
 public:
  explicit UsageMarkingOff(SymbolTableState& table);
  ~UsageMarkingOff();
  UsageMarkingOff(const UsageMarkingOff&) = delete;
  UsageMarkingOff& operator=(const UsageMarkingOff&) = delete;

 private:
  SymbolTableState& table_;
  bool saved_;
};
// Creates the predefined symbols in the empty global scope of a new
// compilation.
void enter_predefined_symbols(SymbolTableState& table);

Symbol* special_symbol(const SymbolTableState& table, Special which);

struct Created {
  Symbol* symbol;
  bool existed;
};

// Refuses built-in command names (342) and repeats in the scope (327 unless
// quiet); the record found or made is returned either way. A new record
// carries the position; its debugger source index is the caller's to set.
Created create_in_scope(SymbolTableState& table, std::string_view name, diagnostics::SourcePosition position,
                        bool global, bool quiet);
// A built-in command's name (in internal mode also one of the internal
// commands) cannot be declared: fatal error 342. Checked before a name is
// created, so that it comes before a duplicate's report.
void refuse_reserved_name(std::string_view name, diagnostics::SourcePosition position, bool internal_mode);

// A -d symbol: an integer constant in the global scope. Only -i, if it came
// before, puts the command line in internal mode.
void define_command_line_symbol(SymbolTableState& table, std::string_view name, std::int32_t value, bool internal_mode);

// Sets the predefined constant _UI_MACRO_ to 1 for an interface compilation.
void mark_interface_compilation(SymbolTableState& table);

// What a lookup finds is marked as used unless the table's usage marking is
// off.
inline Symbol* mark_found(const SymbolTableState& table, Symbol* symbol) {
  if (symbol && table.usage_marking) symbol->flags |= flag::used;
  return symbol;
}
Symbol* find_in_scope(SymbolTableState& table, const Scope& scope, std::string_view name);
// The local scope first, then the global one.
Symbol* find(SymbolTableState& table, std::string_view name);
// The same with the name's hash (name_hash) made by the caller. Inline: the
// compiler looks up nearly every identifier it reads this way.
inline Symbol* find(SymbolTableState& table, std::string_view name, std::uint32_t hash) {
  if (Symbol* symbol = table.local.find(name, hash)) return mark_found(table, symbol);
  return mark_found(table, table.global.find(name, hash));
}

// A register-set member prints as the set's name, a dot and its own name.
std::string full_name(const Symbol& symbol);

// Every variable of a scope that the debugger can show (neither a constant
// nor a register set; the members of a set in its place), in declaration
// order.
bool is_debugged_variable(const Symbol& symbol);
using VariableVisitor = std::function<void(const Symbol& variable)>;

// Reports unused, assigned-but-unused and used-but-undefined records of the
// scope (unless checks is false, as for the parameters of a forward
// declaration), hands its variables to the visitor, and empties it.
void end_local_scope(SymbolTableState& table, bool checks = true, const VariableVisitor& variables = {});
void end_global_scope(const SymbolTableState& table, const VariableVisitor& variables = {});

}  // namespace symbols
