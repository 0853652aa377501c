#include "source/positions.h"

#include "files/file_names.h"
#include "platform/thread_binding.h"
#include "source/source_files.h"

namespace source {

void connect_diagnostics() {
  diagnostics::set_diagnostics_hooks({current_token_position, reader_position,
                                      [](int file_number) { return source_file_name(file_number); },
                                      [](int file_number) { return include_chain(file_number); },
                                      [](int file_number) { return files::given_form(platform::bound<files::GivenDirectories>(), source_file_name(file_number)); }});
}

}  // namespace source
