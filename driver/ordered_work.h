#pragma once
// Work done on several threads and handed back in order: multi-file mode
// compiles its files at once but shows each file's block in the order of
// the list, as soon as the files before it are done.
#include <cstddef>
#include <functional>

namespace driver {

// Runs work(i) for every i below count on at most `workers` threads of its
// own, and hand_back(i) on the calling thread in the order of i, each once
// work(i) and every hand_back before it are done. The threads start with
// the interrupting signals blocked, so that an interrupt is handled on the
// calling thread.
void run_in_order(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& work,
                  const std::function<void(std::size_t)>& hand_back);

}  // namespace driver
