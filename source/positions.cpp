#include "source/positions.h"

#include "source/lexer.h"
#include "source/source_reader.h"

namespace source {

diagnostics::SourcePosition current_token_position() {
  const Token& token = current_token();
  return {token.file, token.line, token.column};
}

diagnostics::SourcePosition reader_position() {
  const ReadingState& reading = source_reader_state().working;
  return {reading.file_number, reading.line, reading.column};
}

}  // namespace source
