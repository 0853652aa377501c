#pragma once
// The records of only the modules a test works with, bound to the test's
// thread as a compilation binds every module's: a test of a low module
// neither builds nor links the folders above it.
#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "files/run_settings.h"
#include "files/source_provider.h"
#include "files/termination.h"
#include "platform/thread_binding.h"

#include <optional>
#include <tuple>

namespace omlc_test {

// Each record in its initial state, bound to this thread while the object
// lives; restart() gives fresh records, as a new compilation would.
template <typename... Records>
class BoundRecords {
 public:
  BoundRecords() { bind(); }
  BoundRecords(const BoundRecords&) = delete;
  BoundRecords& operator=(const BoundRecords&) = delete;

  void restart() {
    bindings_.reset();
    records_.reset();
    bind();
  }
  template <typename T>
  T& record() {
    return std::get<T>(*records_);
  }

 private:
  void bind() {
    records_.emplace();
    bindings_.emplace(std::get<Records>(*records_)...);
  }
  std::optional<std::tuple<Records...>> records_;
  std::optional<std::tuple<platform::ThreadBinding<Records>...>> bindings_;
};

template <typename... Records>
struct RecordList {
  template <typename... More>
  using With = RecordList<Records..., More...>;
  using Bound = BoundRecords<Records...>;
};

// What every module reports through, and what a stopped run is terminated
// with: the console and diagnostics, the run settings and the files.
using ReportingRecords = RecordList<diagnostics::ConsoleState, diagnostics::DiagnosticsState,
                                    diagnostics::DiagnosticsHooks, files::RunSettings, files::FileTableState,
                                    files::OutputState, files::GivenDirectories, files::TerminationState,
                                    files::SourceProvider>;

}  // namespace omlc_test
