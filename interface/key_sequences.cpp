#include "interface/key_sequences.h"

#include "vocabulary/letter_case.h"

namespace interface {
namespace {

using vocabulary::KeyCode;
namespace key_flag = vocabulary::key_flag;

// One key: the combination byte, then its name without the shift bits; a
// one-character name in upper case.
bool append_key(KeySequenceText& out, KeyCode key) {
  const vocabulary::KeyText name = vocabulary::key_code_to_text(static_cast<KeyCode>(key & ~key_flag::shift_bits));
  if (!name.named) return false;
  if (const unsigned combination = (key & key_flag::shift_bits) >> 8) {
    out.text.push_back(static_cast<char>(combination));
    out.width += vocabulary::shift_state_name(combination).size() + 1;
  }
  out.text += name.text.size() == 1 ? std::string(1, vocabulary::to_upper(name.text[0])) : name.text;
  out.width += name.text.size();
  return true;
}

}  // namespace

KeySequenceText key_sequence_text(KeyCode first, KeyCode second) {
  KeySequenceText out;
  if (!append_key(out, first)) return {};
  if (second == vocabulary::no_key) return out;
  // Ctrl K followed by Ctrl B reads as Ctrl K B.
  if (vocabulary::is_ctrl_letter(first) && vocabulary::is_ctrl_letter(second))
    second = static_cast<KeyCode>(second & ~key_flag::ctrl);
  out.text.push_back(' ');
  out.width += 1;
  if (!append_key(out, second)) return {};
  return out;
}

}  // namespace interface
