/*
 * Installs settings and an interface into the editor's executable: the whole file is read into
 * memory, the configuration area is found by its signature and patched in the buffer, and the
 * result goes to a work file that then takes the executable's name. BurnIn holds one attempt's
 * state: the open record, the bytes, the area's offset and one time stamp for every date written.
 * Its run method fixes the order of steps.
 */
#include "install/burn_in.h"

#include "compiler/context.h"
#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "files/file_names.h"
#include "files/file_search.h"
#include "files/file_table.h"
#include "files/options.h"
#include "install/editor_names.h"
#include "install/interface_block.h"
#include "install/work_file.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace install {
namespace {

namespace area = vocabulary::configuration_area;

constexpr std::array<std::uint8_t, 7> area_signature = {0xFF, 0xFF, 'T', 'a', 'v', 'i', 'x'};
// The base size and the block length are 32-bit fields.
constexpr long long largest_executable = 0xFFFFFFFFll;

// Reads byte_count bytes little-endian, the highest byte first into the value: bytes 0x34 0x12
// with byte_count 2 give 0x12, then 0x1234.
std::uint32_t get(std::span<const std::uint8_t> bytes, std::size_t at, int byte_count) {
  std::uint32_t value = 0;
  for (int i = byte_count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// Stores value little-endian, lowest byte first: 0x1234 with byte_count 2 becomes 0x34, 0x12;
// higher bytes of value are dropped.
void put(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value, int byte_count) {
  for (int i = 0; i < byte_count; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

void report_area_not_found() { diagnostics::report(320, "Configuration area not found"); }

void write_bytes(compiler::Context& cx, int record, std::span<const std::uint8_t> bytes) {
  files::write(cx.file_table, record, bytes.data(), bytes.size());
}

// The whole file; false after a reported failure.
bool read_whole_file(compiler::Context& cx, int record, std::vector<std::uint8_t>& bytes) {
  FailureWatch watch;
  files::FileTableState& table = cx.file_table;
  // The seek to the end gives the size; the seek back must follow so reading starts at the first
  // byte.
  const long long size = files::seek(table, record, 0, files::SeekFrom::end);
  files::seek(table, record, 0, files::SeekFrom::start);
  if (watch.failed()) return false;
  // Too large for the 32-bit fields, the file is refused as a read error before any buffer is
  // sized.
  if (size > largest_executable) {
    diagnostics::report_without_position(
        309, diagnostics::format_message("Error reading file '%s'", {files::record_path(table, record)}));
    return false;
  }
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  // read may deliver less than asked, so it repeats until the buffer is full; a zero count ends
  // it, and the shortfall is reported below.
  while (got < bytes.size()) {
    const std::size_t count = files::read(table, record, bytes.data() + got, bytes.size() - got);
    if (count == 0) break;
    got += count;
  }
  if (watch.failed()) return false;
  if (got == bytes.size()) return true;
  diagnostics::report_without_position(
      309, diagnostics::format_message("Error reading file '%s'", {files::record_path(table, record)}));
  return false;
}

// The executable up to its base size holds the area; the interface follows
// there. A recorded base size that would cut the area off or lies beyond
// the file marks no usable area.
bool base_size_usable(std::uint32_t base_size, std::size_t area_at, std::size_t file_size) {
  // The area must end at or below the base size so the written prefix keeps it, and the base size
  // must lie within the file: with the area at 1000 in a 5000-byte file, 6000 fails.
  if (base_size >= area_at + area::size && base_size <= file_size) return true;
  report_area_not_found();
  return false;
}

class BurnIn {
 public:
  BurnIn(compiler::Context& cx, const output::CompiledImage& image, vocabulary::ConfigurationArea& compiled,
         std::uint32_t length)
      : cx(cx), image_(image), compiled_(compiled), length_(length) {}

  bool run() {
    const std::optional<files::FatStamp> now = files::current_fat_stamp();
    if (!now) {
      diagnostics::report(300, "Unknown error getting current time-of-day");
      return false;
    }
    now_ = *now;
    if (!open_executable() || !read_whole_file(cx, executable_, bytes_)) return fail();
    const std::optional<std::size_t> found = find_configuration_area(bytes_);
    if (!found) {
      report_area_not_found();
      return fail();
    }
    at_ = *found;
    if (!version_matches()) return fail();
    // This runs before the base size check, so on a first installation a zero base size has
    // already become the file size.
    update_area();
    const bool settings = image_.configuration_present;
    // With no interface and no settings there is nothing to install; the executable is closed
    // unchanged.
    if (length_ == 0 && !settings) return fail();
    if (length_ != 0 && !base_size_usable(base_size(), at_, bytes_.size())) return fail();
    return write_and_replace();
  }

 private:
  bool open_executable() {
    // The editor's name is taken from cx.file_names.editor after find_editor_executable has run.
    find_editor_executable(cx);
    editor_ = cx.file_names.editor;
    diagnostics::say("");
    diagnostics::say(diagnostics::format_message("Burning configuration into file '%s'", {editor_}));
    executable_ =
        files::open_file(cx.file_table, cx.source_provider, files::OpenMode::replaced, editor_);
    return executable_ != files::no_record;
  }

  // Another format would be read wrong by this editor: the run ends, and
  // the executable stays as it was.
  bool version_matches() {
    if (get(bytes_, at_ + area::format_version, 2) == area::format_version_value) return true;
    diagnostics::report(321, "Version number mismatch");
    // A different format stops the whole run, not just this attempt.
    diagnostics::stop_run();
    return false;
  }

  std::uint32_t base_size() const { return get(bytes_, at_ + area::base_size, 4); }

  // The first installation records the executable's own size; settings
  // replace the area's settings and say when they were installed.
  void update_area() {
    std::span<std::uint8_t> found(bytes_.data() + at_, area::size);
    // Only a zero base size is set, so later installations keep the size recorded first even when
    // the file read is longer.
    if (base_size() == 0) put(found, area::base_size, static_cast<std::uint32_t>(bytes_.size()), 4);
    if (!image_.configuration_present) return;
    put(found, area::settings_date, now_.date, 2);
    put(found, area::settings_time, now_.time, 2);
    found[area::kind] = cx.options.alternate_area_mark ? area::kind_alternate : area::kind_image;
    // Only the part from area::settings on comes from the compiled image; the fields before it
    // keep what was set above or read.
    std::copy(compiled_.begin() + area::settings, compiled_.end(), found.begin() + area::settings);
  }

  // Settings alone rewrite the whole file, an interface installed earlier
  // included; an interface replaces whatever followed the base size. The
  // first write that fails ends the attempt.
  bool write_executable(int work) {
    FailureWatch watch;
    if (length_ == 0) {
      write_bytes(cx, work, bytes_);
      return !watch.failed();
    }
    std::span<std::uint8_t> found(bytes_.data() + at_, area::size);
    put(found, area::interface_date, now_.date, 2);
    put(found, area::interface_time, now_.time, 2);
    // The recorded length counts the interface's head as well as its body.
    put(found, area::interface_length, length_ + interface_head_size, 4);
    // Bytes past the base size are dropped, so an interface installed earlier is replaced by the
    // new block.
    write_bytes(cx, work, std::span<const std::uint8_t>(bytes_).first(base_size()));
    if (watch.failed()) return false;
    write_bytes(cx, work, interface_block(cx, compiled_, image_));
    return !watch.failed();
  }

  // The executable is replaced whole, never deleted first: until the work
  // file takes its name it stays as it was.
  bool write_and_replace() {
    const int work = create_work_file(cx, editor_);
    if (work == files::no_record) return fail();
    if (!write_executable(work)) {
      // The work file is closed without being put in place; fail then releases the executable.
      files::close(cx.file_table, work);
      return fail();
    }
    FailureWatch watch;
    // The executable is released before the work file takes its name.
    files::close(cx.file_table, executable_);
    executable_ = files::no_record;
    if (watch.failed()) {
      files::close(cx.file_table, work);
      return false;
    }
    if (!put_work_file_in_place(cx, work)) return false;
    diagnostics::say("Installation successful! Interface burned into editor.");
    return true;
  }

  // Common exit of failing steps: releases the executable's record if open and yields false.
  bool fail() {
    if (executable_ != files::no_record) files::close(cx.file_table, executable_);
    return false;
  }

  compiler::Context& cx;
  const output::CompiledImage& image_;
  vocabulary::ConfigurationArea& compiled_;
  const std::uint32_t length_;
  // Taken once at the start of run, so settings and interface carry the same date and time.
  files::FatStamp now_;
  std::string editor_;
  int executable_ = files::no_record;
  std::vector<std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<std::size_t> find_configuration_area(std::span<const std::uint8_t> bytes) {
  // Only the first occurrence of the signature is considered.
  auto found = std::search(bytes.begin(), bytes.end(), area_signature.begin(), area_signature.end());
  if (found == bytes.end()) return std::nullopt;
  const std::size_t at = static_cast<std::size_t>(found - bytes.begin());
  // The whole area must fit: with the signature 10 bytes before the end, an area longer than 10
  // bytes is refused; at is below the size, so this cannot wrap.
  if (bytes.size() - at < area::size) return std::nullopt;
  return at;
}

bool burn_in(compiler::Context& cx, const output::CompiledImage& image, vocabulary::ConfigurationArea& area,
             std::uint32_t interface_length) {
  // Each call builds a fresh BurnIn, so nothing carries over between attempts.
  return BurnIn(cx, image, area, interface_length).run();
}

}  // namespace install
