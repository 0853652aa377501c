/*
 * Creates delete-marked work files through the file table and puts them in place, using a
 * FailureWatch on the error count to tell whether flushing or closing failed.
 */
#include "install/work_file.h"

#include "compiler/context.h"
#include "files/file_table.h"

namespace install {

int create_work_file(compiler::Context& cx, const std::string& target) {
  const int record = files::open(cx.file_table, cx.source_provider, files::OpenMode::write, target);
  if (record == files::no_record) {
    diagnostics::report_without_position(339, "Cannot create work file");
    return files::no_record;
  }
  // Marked so that a work file closed before it is complete is removed.
  files::set_delete_mark(cx.file_table, record, true);
  return record;
}

bool put_work_file_in_place(compiler::Context& cx, int record) { return put_work_files_in_place(cx, {&record, 1}); }

bool put_work_files_in_place(compiler::Context& cx, std::span<const int> records) {
  FailureWatch watch;
  files::FileTableState& table = cx.file_table;
  for (int record : records) files::flush_to_disk(table, record);
  // An error during any flush aborts the whole group, so no target is replaced.
  if (watch.failed()) {
    for (int record : records) files::close(table, record);  // delete-marked: removed
    return false;
  }
  files::close_together(table, records);
  return !watch.failed();
}

}  // namespace install
