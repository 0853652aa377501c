#pragma once
// The pages of the reference, each with the name of its file, and the index
// page that leads to them.
#include <string>
#include <vector>

namespace reference {

struct Page {
  std::string file;  // a name in the reference's folder
  std::string text;
};

std::vector<Page> reference_pages();

}  // namespace reference
