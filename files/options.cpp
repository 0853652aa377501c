/*
 * Hands out the run's Options as the object platform::bound yields.
 */
#include "files/options.h"

#include "platform/thread_binding.h"

namespace files {

const Options& options() { return platform::bound<const Options>(); }

}  // namespace files
