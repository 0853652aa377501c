// Until the reader exists, opening a source only registers it, so that
// diagnostics can name it.
#include "source/source_reader.h"

#include "files/file_table.h"
#include "source/file_name_list.h"

namespace source {

int open_source(const std::string& path) {
  int record = files::open_file(files::OpenMode::read, path);
  add_source_file_name(path);
  return record;
}

}  // namespace source
