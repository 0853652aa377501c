/*
 * Keeps one run-wide settings object, which reset restores to its defaults.
 */
#include "driver/run_settings.h"

namespace driver {
namespace {

RunSettings settings;

}  // namespace

RunSettings& run_settings() { return settings; }
void reset_run_settings() { settings = RunSettings{}; }

}  // namespace driver
