#pragma once
// File names: completing a user-given name into a full path with a default
// extension, and deriving every output name from the source name.
#include "files/run_files.h"

#include <string>
#include <string_view>
#include <vector>

namespace files {

// The directory part of a path (drive and directories), ending in a
// separator when not empty, unless it is a drive alone.
std::string directory_part(const std::string& path);
std::string remove_quotes(const std::string& name);
// The extension of the last path component, "." included; empty for none.
std::string extension_of(const std::string& path);

// A relative name is taken from the current directory; where that cannot
// be told (it has been deleted), fatal error 305 names the name, so that
// nothing is looked for or written in another place.
void require_current_directory(const std::string& name);

// With force set the extension always becomes default_extension; without
// it a name that has an extension, or ends in ".", keeps it. An empty name
// takes the base name; a name of an existing directory puts the base name's
// file into that directory.
// The directory of a name given is remembered as the user wrote it; a name
// the provider holds a text for is a file that exists.
std::string complete_file_name(GivenDirectories& given, const SourceProvider& provider, bool force,
                               std::string_view default_extension, const std::string& base_name,
                               const std::string& name);
// The same for a file the compiler writes: its name is never looked up
// without regard to case, so it is never another file's.
std::string complete_output_file_name(GivenDirectories& given, bool force, std::string_view default_extension,
                                      const std::string& base_name, const std::string& name);

// A completed name as the user would write it: the directory part that a
// name given on the command line was completed to is put back as the user
// wrote it ("src/a" completed to "/home/u/src/a.s" gives "src/a.s"). Names
// derived from the source's, and includes in its directory, follow the
// source. Any other name stays as it is.
std::string given_form(const GivenDirectories& given, const std::string& path);

// The names of the run's files as far as it has worked them out: each
// starts as the options give it (the header's empty) and is completed in
// place, the output, header and map names from the completed source name.
struct FileNames {
  std::string source;
  std::string output;
  std::string header;
  std::string map;
  std::string editor;
  std::string dependency_file;
};
// The names as the options give them, at the start of a compilation.
FileNames given_file_names(const Options& options);

// The named derivations; each completes the file name of that name.
void complete_source_name(const RunFiles& files);
void complete_output_name(const RunFiles& files);
void complete_header_name(const RunFiles& files);
void complete_map_name(const RunFiles& files);
// The editor's executable: a name given, or else the default name, with ".exe".
std::string completed_editor_name(GivenDirectories& given, const SourceProvider& provider,
                                  const std::string& default_editor_name, const std::string& name);

// Completes the output name as a compiled macro file's (the debugger
// information of the built-in macros is one, named as without -a), creates
// it with its delete mark and announces it; returns its record.
int open_output(const RunFiles& files);
// With -m creates the map file as record 0, under the map name completed
// before: completed twice, a name that ends in "." would lose its mark of
// having no extension.
void create_map_file(const RunFiles& files);

struct OutputState {
  // Set once the run has begun its outputs, or refused them before writing
  // any: from then on an old output is no stale file of a failed
  // compilation, and termination removes none.
  bool outputs_begun = false;
  int map_record = -1;
};

// The directories of the names the user gave, each as completion made it
// and as the user wrote it, so that messages show a name as it was given.
struct GivenDirectory {
  std::string full;
  std::string given;
};
struct GivenDirectories {
  std::vector<GivenDirectory> in_order;  // as the names were completed: the source's first
};

}  // namespace files
