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

bool put_work_file_in_place(int record) { return put_work_files_in_place({&record, 1}); }

bool put_work_files_in_place(std::span<const int> records) {
  FailureWatch watch;
  for (int record : records) files::flush_to_disk(record);
  if (watch.failed()) {
    for (int record : records) files::close(record);  // delete-marked: removed
    return false;
  }
  files::close_together(records);
  return !watch.failed();
}

}  // namespace install
