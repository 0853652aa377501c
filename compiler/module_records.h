#pragma once
// The records of the modules below the compiler, as the declaration parsers
// reach them: through the compilation bound to the running thread. The
// modules below receive their records as parameters, so each call from the
// compiler names the record it works on, and nothing below compiler/ reaches
// the binding for a record of its own.
#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/line_table.h"
#include "interface/key_tables.h"
#include "platform/thread_binding.h"
#include "symbols/publics.h"
#include "symbols/symbol_table.h"

namespace compiler {

inline codegen::CodeBufferState& code_buffer() { return platform::bound<codegen::CodeBufferState>(); }
inline codegen::FixupState& fixups() { return platform::bound<codegen::FixupState>(); }
inline codegen::LineTableState& line_table() { return platform::bound<codegen::LineTableState>(); }
inline symbols::SymbolTableState& symbol_table() { return platform::bound<symbols::SymbolTableState>(); }
inline symbols::PublicsState& publics() { return platform::bound<symbols::PublicsState>(); }
inline interface::KeyTableAreaState& key_table_area() { return platform::bound<interface::KeyTableAreaState>(); }

}  // namespace compiler
