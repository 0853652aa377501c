#pragma once
// A check: one compilation of a source (".s", ".si" in internal mode, ".ui"
// an interface) that writes nothing at all, no map and no compiled file, and
// gives back its diagnostics and what it declared. An editor's language
// server checks the unsaved text this way on every change.
#include "diagnostics/diagnostic_record.h"
#include "files/source_provider.h"
#include "symbols/symbol.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace driver {

// A global name of the source as the compilation left it.
struct DeclaredName {
  std::string name;
  symbols::Kind kind = symbols::Kind::none;
  std::uint32_t type = 0;
  std::uint32_t flags = 0;
  std::int32_t value = 0;
  std::shared_ptr<const symbols::ParameterList> parameters;
  diagnostics::SourcePosition position;
};

struct CheckResult {
  std::vector<diagnostics::Diagnostic> records;
  std::vector<std::string> source_files;  // by number, as the records name them
  std::vector<DeclaredName> globals;
  // The parameters and locals of every body, in the order they were
  // declared; a body's own are those between its head and its end.
  std::vector<DeclaredName> locals;
  int exit_level = 0;
};

// Options as omlc takes them ("-dNAME", "-i"); the source's name comes last.
// Where the caller holds a file's unsaved text in memory, the check reads
// that text in place of the file.
CheckResult check_source(const std::string& source_name, const std::vector<std::string>& options = {},
                         const files::MemorySources* memory = nullptr);

}  // namespace driver
