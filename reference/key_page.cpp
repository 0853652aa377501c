/*
 * Builds the key-names page from four parts joined in fixed order: introduction, shift words,
 * named keys and character keys. Every code shown is computed by passing the written form to
 * `vocabulary::parse_key_text`. The page therefore shows what the key parser gives for that text,
 * not a separately kept list of codes.
 */
#include "reference/key_page.h"

#include "reference/markdown.h"
#include "vocabulary/key_codes.h"

namespace reference {
namespace {

using vocabulary::KeyCode;

constexpr std::string_view introduction =
    "# Key names\n"
    "\n"
    "A key is written in angle brackets: a key name, optionally after one shift\n"
    "word, as `<F2>`, `<Ctrl K>` or `<CtrlShift F1>`; letter case does not\n"
    "matter. In a compiled macro a key is a 16-bit code: the key in the low\n"
    "byte, the shift state and the kind of key in the high byte. A key may also\n"
    "be written as its code, `<0x1070>`, or as the name of an integer constant\n"
    "that holds one.\n";

std::string key_code_text(std::string_view written) {
  // Prints at least four hexadecimal digits, so a code of 0x70 appears as "0x0070".
  return hexadecimal(vocabulary::parse_key_text(written).code, 4);
}

std::string shift_words() {
  std::string text = "\n## Shift words\n\n" + table_head({"Shift word", "Adds to the code", "Example", "Code"});
  // Each shift state from 1 to 7 is shown twice: placed in the high byte (3 gives 0x0300), and as
  // the code parsed from "word F1". The two columns can be compared this way.
  for (unsigned combination = 1; combination <= 7; ++combination) {
    const std::string word(vocabulary::shift_state_name(combination));
    const std::string example = word + " F1";
    text += table_row({code(word), hexadecimal(combination << 8, 4), code("<" + example + ">"), key_code_text(example)});
  }
  return text;
}

// A one-character name (the keypad's digits and signs) written alone is the
// character's own key, so only its prefixed forms name this key.
std::string named_keys() {
  std::string text =
      "\n## Named keys\n\n"
      "`Grey` in front names the key of the grey block, `KeyPad` the key of the\n"
      "numeric keypad, for the keys that have such a form.\n\n" +
      table_head({"Key", "Code"});
  for (const vocabulary::KeyName& key : vocabulary::key_names()) {
    std::vector<std::string> forms;
    if (key.name.size() > 1) forms.push_back(std::string(key.name));
    // A key may give up to three rows: its plain name, a Grey form and a KeyPad form.
    if (key.allows_grey()) forms.push_back("Grey" + std::string(key.name));
    if (key.allows_keypad()) forms.push_back("KeyPad" + std::string(key.name));
    // Each form is parsed as written inside the brackets, without the brackets themselves.
    for (const std::string& form : forms) text += table_row({code("<" + form + ">"), key_code_text(form)});
  }
  return text;
}

std::string character_keys() {
  std::string text = "\n## Character keys\n\nA single character is the key that types it: `<a>` is ";
  // The codes in this sentence are parsed at run time, so the prose matches the parser.
  text += key_code_text("a") + " and `<Ctrl a>`\n" + key_code_text("Ctrl a");
  text += "; under `Ctrl` or `Alt` a letter counts in lower case. `Shift` with a\nletter gives its capital (`<Shift a>` is `<A>`, ";
  text += key_code_text("Shift a") + "), and with one of these\ncharacters the character above it:\n\n";
  text += table_head({"Key", "Is", "Code"});
  // The two character lists are read at the same index, so they must pair up and the shifted list
  // must be at least as long.
  for (std::size_t i = 0; i < vocabulary::unshifted_characters.size(); ++i) {
    const std::string written = "Shift " + std::string(1, vocabulary::unshifted_characters[i]);
    const std::string shifted(1, vocabulary::shifted_characters[i]);
    text += table_row({code("<" + written + ">"), code("<" + shifted + ">"), key_code_text(written)});
  }
  return text;
}

}  // namespace

std::string key_page() { return std::string(introduction) + shift_words() + named_keys() + character_keys(); }

}  // namespace reference
