#pragma once
// Counts one level of a construct read inside itself (operands in operands,
// statement lists in statements) for as long as it is being read; past the
// limit the run ends, so that deep nesting cannot exhaust the stack.
#include "diagnostics/diagnostics.h"

#include <string_view>

namespace compiler {

class NestingGuard {
 public:
  NestingGuard(int& depth, int limit, std::string_view too_deep) : depth_(depth) {
    if (++depth_ > limit) diagnostics::report(347, too_deep);
  }
  ~NestingGuard() { --depth_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace compiler
