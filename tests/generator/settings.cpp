/*
 * Builds the source text of configuration sections and of Query, Toggle and Set statements for
 * generated programs. settings_where walks the vocabulary's word settings and then its string
 * settings. It keeps those whose first-named editor variable is found and has no hint, then
 * applies a caller's test. configuration_section and setting_call both pick at random from that
 * list. Values come from configured_value in a section, and from the generator's expressions in
 * Set.
 */
#include "settings.h"

#include "printer.h"
#include "vocabulary/editor_variables.h"
#include "vocabulary/settings_layout.h"

#include <vector>

namespace generator {
namespace {

namespace type = vocabulary::type;
using vocabulary::EditorVariable;

// Visible variables the editor still uses; the name of a shared word is its
// first.
const EditorVariable* usable_variable(std::string_view names) {
  if (names.empty()) return nullptr;
  // A name list such as "A B" is looked up as "A". With no space, find gives npos and substr keeps
  // the whole text.
  const EditorVariable* variable = vocabulary::find_editor_variable(names.substr(0, names.find(' ')), false);
  return variable && !variable->has_hint() ? variable : nullptr;
}

// settings_where sets exactly one of word and text, and configured_value and is_bit_set tell the
// kinds apart by which one is non-null.
struct Setting {
  const EditorVariable* variable;
  const vocabulary::WordSetting* word = nullptr;
  const vocabulary::StringSetting* text = nullptr;
};

// Every setting whose variable passes the test.
template <typename Test>
std::vector<Setting> settings_where(Test test) {
  // Word settings come before string settings, in the vocabulary's order.
  std::vector<Setting> found;
  for (const vocabulary::WordSetting& word : vocabulary::word_settings())
    if (const EditorVariable* variable = usable_variable(word.names); variable && test(*variable))
      found.push_back({variable, &word, nullptr});
  for (const vocabulary::StringSetting& text : vocabulary::string_settings())
    if (const EditorVariable* variable = usable_variable(text.name); variable && test(*variable))
      found.push_back({variable, nullptr, &text});
  return found;
}

std::string letters(Random& random, std::size_t most) {
  std::string text;
  const std::size_t count = random.below(most + 1);
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('a' + random.below(26));
  return text;
}

// A value the setting accepts: in its range, for MouseBlockType one of the
// four constant names; texts of letters that fit, bit sets left out.
std::string configured_value(Random& random, const Setting& setting) {
  // The length is held to the setting's maximum and to 12 at most, and the letters are wrapped in
  // quotes to form a string literal.
  if (setting.text) return "\"" + letters(random, std::min<std::size_t>(setting.text->maximum_length, 12)) + "\"";
  if (setting.variable->name == "MouseBlockType") {
    static const char* names[] = {"_INCLUSIVE_", "_NON_INCLUSIVE_", "_LINE_", "_COLUMN_"};
    return names[random.below(4)];
  }
  if (setting.variable->type == type::boolean) {
    static const char* values[] = {"True", "False", "0", "1"};
    return values[random.below(4)];
  }
  // A word setting without a range gets a value from 0 to 1000.
  if (!setting.word->range) return std::to_string(random.between(0, 1000));
  return std::to_string(random.between(setting.word->range->minimum, setting.word->range->maximum));
}

bool is_bit_set(const Setting& setting) {
  return setting.text && (setting.text->name == "VarTabs" || setting.text->name == "WordSet");
}

}  // namespace

std::string configuration_section(Random& random) {
  const std::vector<Setting> settings = settings_where([](const EditorVariable& v) { return v.allowed_in_config(); });
  std::string text = "config\n";
  // A setting may be drawn more than once, and bit sets are skipped. So a section can hold fewer
  // lines than were drawn, or none between config and endconfig.
  const std::size_t lines = random.between(1, 5);
  for (std::size_t i = 0; i < lines; ++i) {
    const Setting& setting = settings[random.below(settings.size())];
    if (is_bit_set(setting)) continue;
    const std::string value = configured_value(random, setting);
    // A constant of the section's own now and then, used at once.
    if (setting.word && setting.variable->name != "MouseBlockType" && random.chance(20)) {
      // The line index keeps constant names distinct within one section, so the third line's
      // constant is local2.
      text += "  constant local" + std::to_string(i) + " = " + value + "\n";
      text += "  " + std::string(setting.variable->name) + " = local" + std::to_string(i) + "\n";
      continue;
    }
    text += "  " + std::string(setting.variable->name) + " = " + value + "\n";
  }
  return text + "endconfig\n";
}

std::string setting_call(ProgramGenerator& g, BodyContext& body) {
  Random& random = g.random();
  switch (random.below(3)) {
    case 0: {
      const std::vector<Setting> found = settings_where([](const EditorVariable& v) { return v.can_be_queried(); });
      return "Query(" + std::string(found[random.below(found.size())].variable->name) + ")";
    }
    case 1: {
      const std::vector<Setting> found = settings_where(
          [](const EditorVariable& v) { return v.type == type::boolean && !v.is_reached_through_command(); });
      return "Toggle(" + std::string(found[random.below(found.size())].variable->name) + ")";
    }
    default: {
      const std::vector<Setting> found = settings_where([](const EditorVariable& v) { return v.can_be_set(); });
      const Setting& setting = found[random.below(found.size())];
      // A string setting takes a string expression. A word setting takes an integer expression,
      // turned into argument text.
      const std::string value =
          setting.text ? g.string_expression(body, 2) : g.argument_text(g.integer_expression(body, 2));
      return "Set(" + std::string(setting.variable->name) + ", " + value + ")";
    }
  }
}

}  // namespace generator
