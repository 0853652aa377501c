#pragma once
// The records of the modules below the compiler, as the tests reach them:
// through the records a test binds to its thread (bound_records.h). The
// compiler itself is handed them in its Context.
#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/line_table.h"
#include "interface/key_tables.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "files/options.h"
#include "files/run_files.h"
#include "files/source_provider.h"
#include "files/termination.h"
#include "platform/thread_binding.h"
#include "source/source_state.h"
#include "symbols/publics.h"
#include "symbols/symbol_table.h"

namespace omlc_test {

// The options the test's records were started with.
inline const files::Options& options() { return platform::bound<const files::Options>(); }
inline codegen::CodeBufferState& code_buffer() { return platform::bound<codegen::CodeBufferState>(); }
inline codegen::FixupState& fixups() { return platform::bound<codegen::FixupState>(); }
inline codegen::LineTableState& line_table() { return platform::bound<codegen::LineTableState>(); }
inline symbols::SymbolTableState& symbol_table() { return platform::bound<symbols::SymbolTableState>(); }
inline symbols::PublicsState& publics() { return platform::bound<symbols::PublicsState>(); }
inline interface::KeyTableAreaState& key_table_area() { return platform::bound<interface::KeyTableAreaState>(); }
inline files::FileNames& file_names() { return platform::bound<files::FileNames>(); }
inline files::FileTableState& file_table() { return platform::bound<files::FileTableState>(); }
inline files::OutputState& output_files() { return platform::bound<files::OutputState>(); }
inline files::GivenDirectories& given_directories() { return platform::bound<files::GivenDirectories>(); }
inline files::TerminationState& termination() { return platform::bound<files::TerminationState>(); }
inline files::SourceProvider& source_provider() { return platform::bound<files::SourceProvider>(); }
// Every record of files/, for the steps that complete the run's names and
// open, close and remove its outputs.
inline files::RunFiles run_files() {
  return {options(), file_names(), given_directories(), file_table(), output_files(), termination(), source_provider()};
}

inline source::SourceState& sources() { return platform::bound<source::SourceState>(); }
// The lexer's and the reader's work: source/'s record and the file table the
// sources are read through.
inline source::Tokens tokens() { return {sources(), file_table()}; }

}  // namespace omlc_test
