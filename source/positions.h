#pragma once
// Where diagnostics are reported: the start of the current token, or the
// character the reader stands on.
#include "diagnostics/diagnostics.h"

namespace source {

diagnostics::SourcePosition current_token_position();
diagnostics::SourcePosition reader_position();

}  // namespace source
