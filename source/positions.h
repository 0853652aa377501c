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

}  // namespace source
