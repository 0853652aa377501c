#include "files/run_settings.h"

namespace files {
namespace {

RunSettings settings;

}  // namespace

RunSettings& run_settings() { return settings; }
void reset_run_settings() { settings = RunSettings{}; }

}  // namespace files
