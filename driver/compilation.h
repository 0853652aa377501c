#pragma once

namespace driver {

// Facts about the source that decide whether the publics table gets its
// main entry record.
struct CompilationFacts {
  bool body_begun = false;           // a procedure, key definition, menu or command map
  bool key_assignment_seen = false;  // at top level or inside a key definition
};

CompilationFacts& compilation_facts();
void reset_compilation_facts();

// One compilation of the source named in the run settings, ending in
// termination.
void run_compilation();

}  // namespace driver
