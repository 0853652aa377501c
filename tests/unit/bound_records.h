#pragma once
// The records of only the modules a test works with, bound to the test's
// thread as a compilation binds every module's: a test of a low module
// neither builds nor links the folders above it.
#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "files/options.h"
#include "files/source_provider.h"
#include "files/termination.h"
#include "source/source_state.h"
#include "platform/thread_binding.h"

#include <optional>
#include <tuple>
#include <type_traits>

namespace omlc_test {

// Each record in its initial state, bound to this thread while the object
// lives; restart() gives fresh records, as a new compilation would.
// The run's options are bound with them, as a compilation hands in its own.
template <typename... Records>
class BoundRecords {
 public:
  BoundRecords() { bind({}); }
  BoundRecords(const BoundRecords&) = delete;
  BoundRecords& operator=(const BoundRecords&) = delete;

  void restart(const files::Options& options = {}) {
    bindings_.reset();
    records_.reset();
    options_binding_.reset();
    bind(options);
  }
  template <typename T>
  T& record() {
    return std::get<T>(*records_);
  }
  // The options the records were started with; a restart changes them in
  // place.
  const files::Options& options() const { return options_; }

 private:
  void bind(const files::Options& options) {
    options_ = options;
    options_binding_.emplace(options_);
    records_.emplace();
    bindings_.emplace(std::get<Records>(*records_)...);
    // The records start as the options make them, as in a compilation.
    if constexpr ((std::is_same_v<Records, files::FileNames> || ...))
      record<files::FileNames>() = files::given_file_names(options_);
    if constexpr ((std::is_same_v<Records, files::SourceProvider> || ...))
      record<files::SourceProvider>().ordinary_files_only = options_.ordinary_inputs_only;
    if constexpr ((std::is_same_v<Records, source::SourceState> || ...))
      record<source::SourceState>().reader.internal_forced = options_.internal_forced;
  }
  files::Options options_;
  std::optional<platform::ThreadBinding<const files::Options>> options_binding_;
  std::optional<std::tuple<Records...>> records_;
  std::optional<std::tuple<platform::ThreadBinding<Records>...>> bindings_;
};

template <typename... Records>
struct RecordList {
  template <typename... More>
  using With = RecordList<Records..., More...>;
  using Bound = BoundRecords<Records...>;
  using Values = std::tuple<Records...>;
};

// What every module reports through, and what a stopped run is terminated
// with: the console and diagnostics, the run settings and the files.
using ReportingRecords = RecordList<diagnostics::ConsoleState, diagnostics::DiagnosticsState,
                                    diagnostics::DiagnosticsHooks, files::FileNames, files::FileTableState,
                                    files::OutputState, files::GivenDirectories, files::TerminationState,
                                    files::SourceProvider>;

// The options of a run with -i: every source in internal mode.
inline files::Options internal_mode_options() {
  files::Options options;
  options.internal_forced = true;
  return options;
}

}  // namespace omlc_test
