/*
 * Hands the diagnostics five callbacks: the current token's and the reader's positions, a file's
 * name, its include chain, and its name in given form, all read from the thread-bound source
 * record.
 */
#include "source/positions.h"

#include "files/file_names.h"
#include "platform/thread_binding.h"
#include "source/source_files.h"

namespace source {
namespace {

const SourceState& bound_source() { return platform::bound<SourceState>(); }

}  // namespace

void connect_diagnostics() {
  diagnostics::set_diagnostics_hooks(
      {[] { return position_of(bound_source().lexer.current); },
       [] { return reader_position(bound_source()); },
       [](int file_number) { return source_file_name(bound_source().files, file_number); },
       [](int file_number) { return include_chain(bound_source().files, file_number); },
       [](int file_number) {
         // The only hook that also reads the thread-bound given directories besides the source
         // record.
         return files::given_form(platform::bound<files::GivenDirectories>(),
                                  source_file_name(bound_source().files, file_number));
       }});
}

}  // namespace source
