// Until the reader and the lexer exist, nothing has been read: every
// position is the start of the main source.
#include "source/positions.h"

namespace source {

diagnostics::SourcePosition current_token_position() { return {}; }
diagnostics::SourcePosition reader_position() { return {}; }

}  // namespace source
