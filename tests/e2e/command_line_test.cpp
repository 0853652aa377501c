#include "e2e_support.h"

#include <algorithm>
#include <filesystem>

using omlc_e2e::banner;
using omlc_e2e::ScratchDirectory;

namespace {

const std::string usage =
    "\n"
    "Syntax:  OMLC [options] <source> [<macro>]\n"
    "\n"
    "source      - Macro source or interface filename.\n"
    "              If standalone macro, default extension is '.s'\n"
    "              If burning in a new configuration, default extension is '.ui'\n"
    "macro       - Optional macro filename. Default is <source> with .mac extension\n"
    "\n"
    "                               Options\n"
    "\n"
    "-b[Editor]  - Burn-in new interface into the editor\n"
    "              [Editor] is optional filename of ORV executable\n"
    "              Default is 'orved.exe'\n"
    "-s[Path]    - Same as -b, except the interface is written to disk\n"
    "              [Path] is optional path of where to write the interface\n"
    "-m[Mapfile] - Generate map file\n"
    "              [Mapfile] is optional name of map file\n"
    "              Default is <source> with '.map' extension\n"
    "-dSym[=Val] - Define symbol Sym and optionally define to constant value Val\n"
    "-v          - Generate macro debugger information\n"
    "-!          - No prompting\n"
    "-? or /?    - Show Syntax\n";

// --help adds the long options to the usage text.
const std::string long_options =
    "\n"
    "                            Long options\n"
    "\n"
    "--help              - Show this text\n"
    "--version           - Show the version\n"
    "--error-format=gnu  - Write diagnostics as FILE:LINE:COLUMN: error: TEXT [NUMBER]\n"
    "--depfile[=Depfile] - Write a make rule: the outputs, then every file read\n"
    "                      [Depfile] is optional name of the rule's file\n"
    "                      Default is <macro> with '.d' extension\n"
    "                      In multi-file mode only the default is taken\n"
    "--jobs=N            - Compile N files of multi-file mode at once (1 to 256)\n"
    "                      Default is the number of cores omlc may use\n";

const std::string menu =
    "B - Burnin/Configure editor\n"
    "C - Compile stand-alone Macro\n"
    "? - Show command-line parameters\n"
    "\n";

class CommandLine : public ScratchDirectory {};

// A source with nothing but a description line compiles without a
// diagnostic; the console then shows its name, "Compiling..." and the output.
const std::string description_only = "$ d\n";

}  // namespace

TEST_F(CommandLine, NoArgumentsWithoutAConsoleShowsMenuThenUsage) {
  auto result = run({});
  // Prompting is off, so the menu takes "?"; an empty line follows the answer.
  EXPECT_EQ(result.output, banner + menu + "\n" + usage);
  EXPECT_EQ(result.exit_code, 0);
}

TEST_F(CommandLine, UsageRequests) {
  struct Case {
    std::vector<std::string> arguments;
    std::string expected;
  };
  const Case cases[] = {
      {{"-?"}, banner + usage},
      {{"/?"}, banner + usage},
      {{"-q", "-?"}, usage},
      {{"-m"}, banner + "No source file specified\n" + usage},
      {{"a", "b", "c"}, banner + "Too many parameters\n" + usage},
      // The diagnostic text ends in a line end of its own: an empty line follows.
      {{"-z", "hello"}, banner + "Error   2201  (0,0)      Invalid option '-z'\n\n" + usage},
      {{"-q", "-Zap", "x"}, "Error   2201  (0,0)      Invalid option '-Zap'\n\n" + usage},
  };
  for (const Case& c : cases) {
    auto result = run(c.arguments);
    EXPECT_EQ(result.output, c.expected) << c.arguments[0];
    EXPECT_EQ(result.exit_code, 2) << c.arguments[0];
  }
}

// --help and --version are asked for, not a mistake: standard output and
// exit code 0. They end the reading as -? does, so what follows is not read.
// --version is the banner's first line alone.
TEST_F(CommandLine, HelpAndVersion) {
  struct Case {
    std::vector<std::string> arguments;
    std::string expected;
  };
  const Case cases[] = {
      {{"--help"}, banner + usage + long_options},
      {{"-q", "--help"}, usage + long_options},
      {{"--help", "-z", "a", "b", "c"}, banner + usage + long_options},
      {{"--version"}, "OML Compiler V4.50.rc18 - 2024 Feb 16\n"},
      {{"-q", "--version", "--help"}, "OML Compiler V4.50.rc18 - 2024 Feb 16\n"},
  };
  for (const Case& c : cases) {
    auto result = run(c.arguments);
    EXPECT_EQ(result.output, c.expected) << c.arguments[0];
    EXPECT_EQ(result.exit_code, 0) << c.arguments[0];
  }
}

// A long option is taken exactly as listed; anything else that begins with
// "--" is an invalid option like an unknown letter, and so is a name given
// to --depfile in multi-file mode, where each child writes its own rule.
TEST_F(CommandLine, InvalidLongOptions) {
  const std::vector<std::vector<std::string>> cases = {
      {"-q", "--HELP"},          {"-q", "--helpme"},         {"-q", "--"},
      {"-q", "--error-format"},  {"-q", "--error-format=xml"}, {"-q", "--depfile=", "a.s"},
      {"-q", "--depfile=all", "*.s"}, {"-q", "-z", "--help"},
      // A count of jobs is 1 to 256 in decimal digits.
      {"-q", "--jobs"},          {"-q", "--jobs="},          {"-q", "--jobs=0"},
      {"-q", "--jobs=257"},      {"-q", "--jobs=-1"},        {"-q", "--jobs=2x"},
      {"-q", "--jobs=1000"},     {"-q", "--JOBS=2"},
  };
  for (const auto& arguments : cases) {
    auto result = run(arguments);
    std::string option = arguments[1] == "-z" ? "-z" : arguments.back() == "*.s" ? "--depfile=all" : arguments[1];
    EXPECT_EQ(result.output, "Error   2201  (0,0)      Invalid option '" + option + "'\n\n" + usage) << option;
    EXPECT_EQ(result.exit_code, 2) << option;
  }
}

TEST_F(CommandLine, OptionsStopAtTheFirstPositionalArgument) {
  write_file("hello.s", description_only);
  // "-m" after the source is the output name, so no map file is made, and
  // it names the output "-m.mac" in the current directory.
  auto result = run({"-q", "hello", "-m"});
  EXPECT_EQ(result.output, "\nFile: " + path("hello.s") + "\nCompiling...\nWriting output to file '" + path("-m.mac") + "'\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(exists("-m.mac"));
  EXPECT_FALSE(exists("hello.map"));
}

TEST_F(CommandLine, MapOptionCreatesTheMapFile) {
  write_file("hello.s", description_only);
  run({"-q", "-m", "hello"});
  EXPECT_TRUE(exists("hello.map"));
  run({"-q", "-mlisting.txt", "hello"});
  EXPECT_TRUE(exists("listing.txt"));
}

TEST_F(CommandLine, InvalidDefinitionValueIsAnErrorAndRemovesAStaleOutput) {
  write_file("hello.s", description_only);
  write_file("hello.mac", "old");
  auto result = run({"-dN=12x", "hello"});
  EXPECT_EQ(result.output,
            banner + "Error   2205  (0,0)      invalid number\n\nFile: " + path("hello.s") + "\nCompiling...\n");
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_FALSE(exists("hello.mac"));
}

// A definition is reported on as the options before it had set the console:
// without -q yet the banner comes first, and in the form --error-format had
// chosen by then. --version ends each run after the reports.
TEST_F(CommandLine, ADefinitionReportsAsTheOptionsBeforeItAsked) {
  const std::string version = "OML Compiler V4.50.rc18 - 2024 Feb 16\n";
  const std::string console_form = "Error   2205  (0,0)      invalid number\n";
  // No file is concerned yet: the gnu form names the program.
  const std::string gnu_form = "omlc: error: invalid number [2205]\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
  };
  const Case cases[] = {
      {{"-q", "-dN=1x", "--version"}, console_form + version},
      {{"-dN=1x", "-q", "--version"}, banner + console_form + version},
      {{"-q", "--error-format=gnu", "-dN=1x", "--error-format=console", "-dM=2x", "--version"},
       gnu_form + console_form + version},
      {{"-q", "-dN=1x", "--error-format=gnu", "--version"}, console_form + version},
  };
  for (const Case& c : cases) {
    auto result = run(c.arguments);
    EXPECT_EQ(result.output, c.output) << c.arguments[1];
    EXPECT_EQ(result.exit_code, 2) << c.arguments[1];
  }
}

TEST_F(CommandLine, QuotesAreRemovedAndCaseFollowsTheDisk) {
  write_file("Hello.s", description_only);
  auto result = run({"-q", "\"HELLO\""});
  EXPECT_EQ(result.output,
            "\nFile: " + path("Hello.s") + "\nCompiling...\nWriting output to file '" + path("Hello.mac") + "'\n");
  EXPECT_EQ(result.exit_code, 0);
}

TEST_F(CommandLine, NamesWithBlanksFullPathsAndLongNames) {
  auto compiled = [&](const std::string& source, const std::string& output) {
    return "\nFile: " + path(source) + "\nCompiling...\nWriting output to file '" + path(output) + "'\n";
  };
  write_file("my prog.s", description_only);
  auto result = run({"-q", "my prog.s"});
  EXPECT_EQ(result.output, compiled("my prog.s", "my prog.mac"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(exists("my prog.mac"));
  // A full path is a source name, not an option, on every system.
  write_file("a.s", description_only);
  EXPECT_EQ(run({"-q", path("a.s")}).output, compiled("a.s", "a.mac"));
  // A name longer than the system takes is still completed to a full path;
  // opening it fails.
  const std::string long_name(300, 'n');
  result = run({"-q", long_name});
  EXPECT_EQ(result.output, "Error   2305  (0,0)      Error opening file '" + path(long_name + ".s") + "'\n");
  EXPECT_EQ(result.exit_code, 2);
}

// Outputs named with blanks, or longer than the system takes, from a
// source in a folder with a blank. A name part of 256 characters is too long
// everywhere (POSIX takes 255, Windows 259 for the whole path); three
// folders of 100 characters are too long only for Windows. A name that is
// too long is refused where its output is opened, the map (306) before
// compiling and the compiled macro file (305) after, and nothing is left;
// the removal of a stale compiled macro file after a failed run finds no
// file of a name that cannot exist, and says nothing.
TEST_F(CommandLine, OutputsWithBlanksAndOverLongNames) {
  const std::string source = "my dir/my prog.s";
  write_file(source, description_only);
  const std::string file_line = "\nFile: " + path(source) + "\nCompiling...\n";
  auto written = [&](const std::string& output) { return file_line + "Writing output to file '" + path(output) + "'\n"; };
  auto not_opened = [&](const std::string& output) {
    return file_line + "Error   2305  (0,0)      Error opening file '" + path(output) + "'\n";
  };
  auto not_created = [&](const std::string& map) {
    return "\nFile: " + path(source) + "\nError   2306  (0,0)      Error creating file '" + path(map) + "'\n";
  };
  const std::string long_part(256, 'n');
  const std::string folder(100, 'd');
  const std::string deep = folder + "/" + folder + "/" + folder + "/";
  std::filesystem::create_directories(path("out dir"));
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
    std::string file;  // the file the run writes; empty when it fails
  };
#if defined(_WIN32)
  // Refused by their length: the folders are not made, since the test's own
  // file functions would not reach them either.
  const Case deep_cases[] = {
      {{"-q", source, deep + "my prog.mac"}, not_opened(deep + "my prog.mac"), ""},
      {{"-q", "-m" + deep + "my map", source}, not_created(deep + "my map.map"), ""},
  };
#else
  std::filesystem::create_directories(path(deep));
  const Case deep_cases[] = {
      {{"-q", source, deep + "my prog.mac"}, written(deep + "my prog.mac"), deep + "my prog.mac"},
      {{"-q", "-m" + deep + "my map", source}, written("my dir/my prog.mac"), deep + "my map.map"},
  };
#endif
  const Case cases[] = {
      {{"-q", source, "out dir/my out.mac"}, written("out dir/my out.mac"), "out dir/my out.mac"},
      {{"-q", "-mmy map.txt", source}, written("my dir/my prog.mac"), "my map.txt"},
      {{"-q", source, long_part + ".mac"}, not_opened(long_part + ".mac"), ""},
      // The map fails before compiling, so no output was opened: the stale
      // removal looks for the compiled macro file's name, too long to exist.
      {{"-q", "-m" + long_part, source, long_part + ".bin"}, not_created(long_part + ".map"), ""},
      deep_cases[0],
      deep_cases[1],
  };
  for (const Case& c : cases) {
    auto result = run(c.arguments);
    EXPECT_EQ(result.output, c.output) << c.arguments[1];
    EXPECT_EQ(result.exit_code, c.file.empty() ? 2 : 0) << c.arguments[1];
    if (!c.file.empty()) {
      EXPECT_TRUE(exists(c.file)) << c.file;
    }
  }
  // Only what the successful runs wrote is there: no temporary, no part.
  std::vector<std::string> names;
  auto add_files_of = [&](const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(path(folder.empty() ? "." : folder)))
      if (entry.is_regular_file()) names.push_back(folder + entry.path().filename().string());
  };
  add_files_of("");
  add_files_of("my dir/");
  add_files_of("out dir/");
#if defined(_WIN32)
  // The failed map of the last case removed the stale my prog.mac.
  const std::vector<std::string> left = {"my dir/my prog.s", "my map.txt", "out dir/my out.mac"};
#else
  add_files_of(deep);
  const std::vector<std::string> left = {deep + "my map.map", deep + "my prog.mac", "my dir/my prog.mac",
                                         "my dir/my prog.s",   "my map.txt",        "out dir/my out.mac"};
#endif
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, left);
}

TEST_F(CommandLine, DirectorySeparatorsOfTheSystem) {
  write_file("sub/a.s", description_only);
  const std::string compiled =
      "\nFile: " + path("sub/a.s") + "\nCompiling...\nWriting output to file '" + path("sub/a.mac") + "'\n";
  struct Case {
    std::string source;
    std::string output;
  };
#if defined(_WIN32)
  // A backslash separates folders and "/" is read as one too; full paths
  // show backslashes.
  const Case cases[] = {{"sub\\a.s", compiled}, {"sub/a.s", compiled}, {"SUB\\A", compiled}};
#else
  // Only "/" separates folders: a backslash is part of a name, and no file
  // has that name.
  const Case cases[] = {
      {"sub/a.s", compiled},
      {"sub\\a.s", "Error   2305  (0,0)      Error opening file '" + path("sub\\a.s") + "'\n"},
      {"SUB/A", compiled},  // the one entry that matches without regard to case
  };
#endif
  for (const Case& c : cases) EXPECT_EQ(run({"-q", c.source}).output, c.output) << c.source;
}

TEST_F(CommandLine, MissingSourceIsFatal) {
  auto result = run({"-q", "nothere"});
  EXPECT_EQ(result.output, "Error   2305  (0,0)      Error opening file '" + path("nothere.s") + "'\n");
  EXPECT_EQ(result.exit_code, 2);
}

TEST_F(CommandLine, DefaultSourceExtensionFollowsTheMode) {
  write_file("a.s", description_only);
  write_file("a.ui", description_only);
  write_file("a.si", description_only);
  const std::string tail = "\nCompiling...\nWriting output to file '" + path("a.mac") + "'\n";
  EXPECT_EQ(run({"-q", "a"}).output, "\nFile: " + path("a.s") + tail);
  EXPECT_EQ(run({"-q", "-i", "a"}).output, "\nFile: " + path("a.si") + tail);
}

TEST_F(CommandLine, MenuCompileChoiceAsksForTheSource) {
  write_file("hello.s", description_only);
  // With standard output not a console prompting is off unless the menu is
  // reached and answered; here -! is not given, yet the pipe switches it off.
  auto result = run({}, "c\nhello\n");
  EXPECT_EQ(result.output, banner + menu + "\n" + usage);
}
