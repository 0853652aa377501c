/*
 * Hands out the run's RunSettings, writable, as the object platform::bound yields for that type.
 */
#include "files/run_settings.h"

#include "platform/thread_binding.h"

namespace files {
namespace {

RunSettings& settings() { return platform::bound<RunSettings>(); }

}  // namespace

RunSettings& run_settings() { return settings(); }

}  // namespace files
