#pragma once
// The records of files/ that the steps of a run's names and outputs work on
// together: completing the names, opening the outputs, the make rule and
// termination, as the run's options ask for them. A view: the compilation
// owns the records and the options.
namespace files {

struct Options;
struct FileNames;
struct GivenDirectories;
struct FileTableState;
struct OutputState;
struct TerminationState;
struct SourceProvider;

struct RunFiles {
  const Options& options;
  FileNames& names;
  GivenDirectories& given_directories;
  FileTableState& table;
  OutputState& output;
  TerminationState& termination;
  const SourceProvider& provider;
};

}  // namespace files
