#include "install/work_file.h"

#include "files/file_table.h"

namespace install {

int create_work_file(const std::string& target) {
  const int record = files::open(files::OpenMode::write, target);
  if (record == files::no_record) {
    diagnostics::report_without_position(339, "Cannot create work file");
    return files::no_record;
  }
  files::set_delete_mark(record, true);
  return record;
}

bool put_work_file_in_place(int record) {
  FailureWatch watch;
  files::flush_to_disk(record);
  if (!watch.failed()) files::set_delete_mark(record, false);
  files::close(record);
  return !watch.failed();
}

}  // namespace install
