#pragma once
// The text of a key sequence as menus show it beside an item and as a
// prefix key's second keys are named in a key table: a byte 1..7 for the
// shift combination, then the key's name; two keys are separated by a
// blank. The editor draws the combination's name in place of its byte, so
// the display width counts that name and a blank.
#include "vocabulary/key_codes.h"

#include <cstddef>
#include <string>

namespace interface {

struct KeySequenceText {
  std::string text;        // without the terminating zero the tables add
  std::size_t width = 0;   // display width; 0 with an empty text
};

// second is no_key for a single key. A first key without a name, or a
// second key without one, gives the empty text.
KeySequenceText key_sequence_text(vocabulary::KeyCode first, vocabulary::KeyCode second = vocabulary::no_key);

}  // namespace interface
