#pragma once
// The order of the language's vocabulary names: characters folded to upper
// case by plain ASCII rules and compared as unsigned bytes; a name that ends
// first sorts first. The built-in tables are sorted in this order and the
// symbol table keeps its names in it.
#include <string_view>

namespace vocabulary {

// Negative when a sorts before b, zero when they are the same name, positive
// when a sorts after b.
int compare_names(std::string_view a, std::string_view b);

bool same_name(std::string_view a, std::string_view b);

}  // namespace vocabulary
