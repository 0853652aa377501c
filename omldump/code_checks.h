#pragma once
// The checks of the bodies against themselves and the rest of the file:
// jumps land on instruction starts of their own body, frame offsets lie in
// the frame, commands exist, calls land on procedures and menu runs on menu
// records, global variables lie outside the bodies.
#include "omldump/byte_view.h"
#include "omldump/code_map.h"
#include "omldump/debugger_records.h"
#include "omldump/faults.h"

namespace omldump {

void check_bodies(ByteView code, const CodeMap& map, const DebuggerInformation& debugger, Faults& faults);

}  // namespace omldump
