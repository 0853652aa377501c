#pragma once
// Key literals: the text between the angle brackets as a key code, in
// expressions and where a key is bound, and a key code as the text keyname
// gives for it.
#include "compiler/context.h"
#include "vocabulary/key_codes.h"

#include <string>
#include <string_view>

namespace compiler {

// The key code of the text. A text that is not a key is reported at the
// current token: "unknown key '%s' in <%s>" (213) with the word that is not
// a key when a shift word came before it, else "unknown key <%s>"; a text of
// blanks only is not a key either but is not reported.
vocabulary::KeyCode key_code_of_literal(std::string_view text);

struct BoundKey {
  vocabulary::KeyCode code = vocabulary::no_key;
  bool readable = false;
};

// A key literal where a key is bound: a key name, then the name of an
// integer constant declared before, else reported as key_code_of_literal
// does. A key given by number that has a name of its own gets note 5 with
// that name.
BoundKey key_of_bound_literal(Context& cx, std::string_view text);

// The canonical text of the key code; key code 0 is the empty text.
std::string key_name_of_code(vocabulary::KeyCode code);

}  // namespace compiler
