#pragma once
// Where diagnostics are reported: the start of the current token, or the
// character the reader stands on.
#include "diagnostics/diagnostics.h"
#include "source/lexer.h"
#include "source/source_reader.h"

namespace source {

inline diagnostics::SourcePosition current_token_position() {
  const Token& token = current_token();
  return {token.file, token.line, token.column};
}

inline diagnostics::SourcePosition reader_position() {
  const ReadingState& reading = source_reader_state().working;
  return {reading.file_number, reading.line, reading.column};
}

// Hands the diagnostics these positions, the names of the source files and
// the include lines that lead to each: what a record and a "File: " line
// show. Every compilation does it at its start; until then diagnostics
// carry no position.
void connect_diagnostics();

}  // namespace source
