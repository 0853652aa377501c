#pragma once
// The symbol table: the global scope for the whole compilation, the local
// scope of the body being compiled, the predefined symbols, and the checks
// made when a scope ends.
#include "diagnostics/diagnostics.h"
#include "symbols/scope.h"

#include <array>
#include <cstdint>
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
  bool public_mode = false;   // a public or protected procedure is being read
  bool forward_mode = false;  // a forward declaration is being read
  bool external_mode = false; // an external procedure block is being read
};

SymbolTableState& symbol_table_state();

// Lookups made while it lives only classify identifiers and mark nothing
// as used.
class UsageMarkingOff {
 public:
  UsageMarkingOff();
  ~UsageMarkingOff();
  UsageMarkingOff(const UsageMarkingOff&) = delete;
  UsageMarkingOff& operator=(const UsageMarkingOff&) = delete;

 private:
  bool saved_;
};
// Empties both scopes and creates the predefined symbols again.
void reset_symbol_table();

Symbol* special_symbol(Special which);

struct Created {
  Symbol* symbol;
  bool existed;
};

// Refuses built-in command names (342) and repeats in the scope (327 unless
// quiet); the record found or made is returned either way.
Created create_in_scope(std::string_view name, diagnostics::SourcePosition position, bool global, bool quiet);

// A -d symbol: an integer constant in the global scope.
void define_command_line_symbol(std::string_view name, std::int32_t value);

// Sets the predefined constant _UI_MACRO_ to 1 for an interface compilation.
void mark_interface_compilation();

Symbol* find_in_scope(const Scope& scope, std::string_view name);
// The local scope first, then the global one.
Symbol* find(std::string_view name);

// A register-set member prints as the set's name, a dot and its own name.
std::string full_name(const Symbol& symbol);

// Reports unused, assigned-but-unused and used-but-undefined records of the
// scope; the local scope is emptied afterwards.
// debug_owner: the debug index of the procedure whose body ends (0 for
// other bodies), under which its variables go to the debugger information.
void end_local_scope(int debug_owner = 0);
void end_global_scope();

}  // namespace symbols
