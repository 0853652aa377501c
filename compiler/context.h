#pragma once
// Every record the compiler works on, as references into one compilation:
// the records of the modules below it and the compiler's own. Each
// function of the compiler that touches a record receives the context as
// its first parameter, so its signature shows that it does; the driver
// builds one per compilation, the tests one over their own records.
#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/line_table.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "files/options.h"
#include "files/run_files.h"
#include "files/source_provider.h"
#include "files/termination.h"
#include "interface/key_tables.h"
#include "source/source_state.h"
#include "symbols/publics.h"
#include "symbols/symbol_table.h"

namespace compiler {

struct CompilingState;
struct DescriptionState;
struct BodyState;
struct MapEntriesState;
struct DebugRecordsState;
struct ExpressionState;
struct TemporaryState;
struct CallState;
struct StatementState;
struct ConfigurationState;
struct KeyBindingState;
struct MenuState;
struct HelpDefinitionsState;

struct Context {
  const files::Options& options;
  codegen::CodeBufferState& code_buffer;
  codegen::FixupState& fixups;
  codegen::LineTableState& lines;
  symbols::SymbolTableState& symbols;
  symbols::PublicsState& publics;
  interface::KeyTableAreaState& key_area;
  files::FileNames& file_names;
  files::FileTableState& file_table;
  files::OutputState& output_files;
  files::GivenDirectories& given_directories;
  files::TerminationState& termination;
  files::SourceProvider& source_provider;
  source::SourceState& sources;
  CompilingState& compiling;
  DescriptionState& descriptions;
  BodyState& body;
  MapEntriesState& map_entries;
  DebugRecordsState& debug_records;
  ExpressionState& expressions;
  TemporaryState& temporaries;
  CallState& calls;
  StatementState& statements;
  ConfigurationState& configuration;
  KeyBindingState& key_bindings;
  MenuState& menus;
  HelpDefinitionsState& help_definitions;
  // Every record of files/, for the steps that complete the run's names and
  // open, close and remove its outputs.
  files::RunFiles run_files() const {
    return {options, file_names, given_directories, file_table, output_files, termination, source_provider};
  }
  // The lexer's and the reader's work: source/'s record and the file table the
  // sources are read through.
  source::Tokens tokens() const { return {sources, file_table}; }
};

}  // namespace compiler
