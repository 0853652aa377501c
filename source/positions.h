#pragma once
// Where diagnostics are reported: the start of the current token, or the
// character the reader stands on.
#include "diagnostics/diagnostics.h"
#include "source/lexer.h"
#include "source/source_reader.h"

namespace source {

inline diagnostics::SourcePosition position_of(const Token& token) { return {token.file, token.line, token.column}; }

inline diagnostics::SourcePosition current_token_position(Tokens tokens) {
  return position_of(current_token(tokens));
}

inline diagnostics::SourcePosition reader_position(const SourceState& source) {
  const ReadingState& reading = source.reader.working;
  return {reading.file_number, reading.line, reading.column};
}

// Hands the diagnostics these positions, the names of the source files and
// the include lines that lead to each: what a record and a "File: " line
// show. Every compilation does it at its start; until then diagnostics
// carry no position. The diagnostics call plain functions without a
// record of their own (they ask at nearly every jump the compiler emits),
// so these alone reach source/'s record and the given directories through
// the compilation bound to the thread.
void connect_diagnostics();

}  // namespace source
