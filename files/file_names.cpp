/*
 * Turns the names the user gave into full paths with default extensions, and derives the output,
 * header and map names from the completed source name. Every derivation runs through complete,
 * which takes the base name for an empty name, makes the path full, drops trailing dots, puts a
 * file into a named directory and decides whether the default extension replaces the one given.
 * Input and output names then differ only in how their spelling is settled. Each name given has
 * its directory recorded in GivenDirectories, which given_form later uses to show a completed path
 * as the user wrote it. The source name must be completed before the names derived from it.
 */
#include "files/file_names.h"

#include "diagnostics/console.h"
#include "diagnostics/formatter.h"
#include "files/file_search.h"
#include "files/file_table.h"
#include "files/options.h"
#include "platform/filesystem.h"
#include "platform/output_files.h"

#include <algorithm>
#include <vector>

namespace files {
namespace {

constexpr char separator = platform::directory_separator;

std::size_t name_start(const std::string& path) { return platform::name_start(path); }

std::string name_without_extension(const std::string& path) {
  std::string name = path.substr(name_start(path));
  // Only the last dot of the last component counts: "/d/b.c.s" gives "b.c".
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string replace_extension(const std::string& path, std::string_view extension) {
  // The extension is found by extension_of, so a dot in a directory is never cut: "x.s" with
  // ".mac" gives "x.mac", and "dir.d/x" gives "dir.d/x.mac".
  std::string result = path.substr(0, path.size() - extension_of(path).size());
  return result + std::string(extension);
}

// A name ending in "." means "no extension"; the dots are not part of the
// file's name.
std::string without_trailing_dots(std::string path) {
  while (path.size() > name_start(path) && path.back() == '.') path.pop_back();
  // "a.." becomes "a"; the loop stops at the name's start, so the directory part is never
  // shortened.
  return path;
}

}  // namespace

std::string directory_part(const std::string& path) {
  std::string directory = path.substr(0, name_start(path));
  if (platform::needs_separator(directory)) directory += separator;
  return directory;
}

std::string remove_quotes(const std::string& name) {
  std::string result = name;
  // Every double quote is dropped, wherever it stands in the name.
  result.erase(std::remove(result.begin(), result.end(), '"'), result.end());
  return result;
}

std::string extension_of(const std::string& path) {
  std::size_t start = name_start(path);
  std::size_t dot = path.rfind('.');
  // A dot before the last component's start belongs to a directory, so "dir.d/file" has no
  // extension.
  return dot == std::string::npos || dot < start ? std::string() : path.substr(dot);
}

void require_current_directory(const std::string& name) {
  // An absolute name needs no current directory, and a known current directory needs no report.
  if (!platform::is_relative_path(name) || platform::current_directory_known()) return;
  diagnostics::report_without_position(305, diagnostics::format_message("Current directory not found for '%s'", {name}));
}

namespace {

enum class NameUse { input, output };

void remember_given_directory(GivenDirectories& given_directories, const std::string& full,
                              const std::string& given) {
  // A directory already recorded keeps the form it was first given in, so the source's spelling is
  // kept.
  for (const GivenDirectory& known : given_directories.in_order)
    if (known.full == full) return;
  given_directories.in_order.push_back({full, given});
}

// Up to the name's spelling, which differs for an input and an output.
std::string complete(GivenDirectories& given, NameUse use, bool force, std::string_view default_extension,
                     const std::string& base_name, const std::string& name) {
  std::string result = name;
  bool ended_with_dot = false;
  // An empty name takes the base name and always gets the default extension.
  if (result.empty()) {
    result = base_name;
    force = true;
  } else {
    // Noted before the dots are stripped: "a." and "a" get the same full path, but only "a." stays
    // without an extension.
    ended_with_dot = result.back() == '.';
  }
  require_current_directory(result);
  result = without_trailing_dots(platform::full_path(result));
  // Only a name the user wrote has a directory to remember; a base name taken for an empty name
  // adds none.
  if (!name.empty()) remember_given_directory(given, directory_part(result), directory_part(name));
  bool is_directory =
      use == NameUse::input ? platform::is_directory(result) : platform::output_name_is_directory(result);
  if (is_directory) {
    std::string inside = result;
    if (platform::needs_separator(inside)) inside += separator;
    inside += name_without_extension(base_name);
    // The base name's file goes into the directory only while the joined path is at most
    // max_name_length long; otherwise the directory's path is completed as a file name.
    if (inside.size() < files::max_name_length + 1) {
      result = inside;
      force = true;
    }
  }
  // With ".s": "a" gives "a.s", "a.txt" stays "a.txt", and "a." stays "a" because the dot said
  // there is no extension.
  if (!force && extension_of(result).empty() && !ended_with_dot) force = true;
  if (force) result = replace_extension(result, default_extension);
  return result;
}

}  // namespace

std::string complete_file_name(GivenDirectories& given, const SourceProvider& provider, bool force,
                               std::string_view default_extension, const std::string& base_name,
                               const std::string& name) {
  std::string result = complete(given, NameUse::input, force, default_extension, base_name, name);
  // An existing file takes its spelling on disk; existence is checked through the provider's text
  // or a directory search.
  if (file_exists(provider, result)) result = platform::disk_spelling(result);
  return remove_quotes(result);
}

std::string complete_output_file_name(GivenDirectories& given, bool force, std::string_view default_extension,
                                      const std::string& base_name, const std::string& name) {
  return remove_quotes(
      platform::output_name_spelling(complete(given, NameUse::output, force, default_extension, base_name, name)));
}

FileNames given_file_names(const Options& given) {
  // The header name starts empty, so it is always derived from the source with ".h".
  return {given.source_name, given.output_name, "", given.map_name, given.editor_name, given.dependency_file_name};
}

void complete_source_name(const RunFiles& files) {
  const Options& options = files.options;
  // A burn-in takes ".ui"; otherwise internal_forced takes ".si", and anything else ".s". The
  // source is its own base name.
  std::string_view extension = options.burn_in ? ".ui" : options.internal_forced ? ".si" : ".s";
  std::string& source = files.names.source;
  source = complete_file_name(files.given_directories, files.provider, false, extension, source, source);
}

namespace {

void complete_output_name(const RunFiles& files, std::string_view extension) {
  FileNames& names = files.names;
  // Forced, so a given "out.bin" becomes "out.mac".
  names.output = complete_output_file_name(files.given_directories, true, extension, names.source, names.output);
}

}  // namespace

void complete_output_name(const RunFiles& files) {
  complete_output_name(files, files.options.builtin_source ? ".c" : ".mac");
}

void complete_header_name(const RunFiles& files) {
  FileNames& names = files.names;
  names.header = complete_output_file_name(files.given_directories, true, ".h", names.source, names.header);
}

void complete_map_name(const RunFiles& files) {
  FileNames& names = files.names;
  // Not forced, so a map name given with its own extension keeps it.
  names.map = complete_output_file_name(files.given_directories, false, ".map", names.source, names.map);
}

std::string completed_editor_name(GivenDirectories& given, const SourceProvider& provider,
                                  const std::string& default_editor_name, const std::string& name) {
  return complete_file_name(given, provider, true, ".exe", default_editor_name, name);
}

int open_output(const RunFiles& files) {
  // Always ".mac", whatever builtin_source says, unlike the public complete_output_name.
  complete_output_name(files, ".mac");
  const std::string& name = files.names.output;
  // Set before the attempt: an output that could not be opened is no stale
  // output of this run, and termination must leave the file alone.
  files.output.outputs_begun = true;
  int record = open_file(files.table, files.provider, OpenMode::write, name);
  // Marked from the start, so closing drops the temporary unless the mark is cleared once the
  // output is complete.
  if (record != no_record) set_delete_mark(files.table, record, true);
  // Announced even when the open failed and 305 was reported.
  diagnostics::say(diagnostics::format_message("Writing output to file '%s'", {name}));
  return record;
}

void create_map_file(const RunFiles& files) {
  if (!files.options.map) return;
  FileTableState& table = files.table;
  int saved_count = table.open_count;
  // With the count at -1, the next number handed out is 0 whatever other records are open; the
  // saved count is put back so that later numbers carry on as before.
  table.open_count = -1;
  files.output.map_record = create_file(table, files.names.map);
  set_delete_mark(table, files.output.map_record, true);
  table.open_count = saved_count;
}

std::string given_form(const GivenDirectories& given, const std::string& path) {
  const GivenDirectory* best = nullptr;
  for (const GivenDirectory& known : given.in_order)
    if (path.starts_with(known.full) && (!best || known.full.size() > best->full.size())) best = &known;
  return best ? best->given + path.substr(best->full.size()) : path;
}

}  // namespace files
