#pragma once
// The configuration area: the 3993-byte block that carries the editor's
// settings, in the editor's executable, in the settings file and at the
// head of an installed interface. Its header fields, the 25 string
// settings and the 191 16-bit words that follow them, with their initial
// values and the ranges a configuration section enforces. Integer and
// boolean settings are addressed by their word number, strings by their
// string number; an editor variable's place is the offset of its setting.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vocabulary {

namespace configuration_area {
inline constexpr std::size_t size = 3993;
inline constexpr std::size_t mark = 0;             // 0xFF 0xFF
inline constexpr std::size_t signature = 2;        // "Tavix"
inline constexpr std::size_t format_version = 7;   // 16 bits
inline constexpr std::size_t kind = 9;             // 8 bits
inline constexpr std::size_t entry_points = 10;    // 4 x 32 bits
inline constexpr std::size_t section_table = 26;   // 4 x (16-bit size, 32-bit offset)
inline constexpr std::size_t key_assignments = 50; // 32 bits: code offset of that help text, -1 for none
inline constexpr std::size_t prompt_keys = 54;     // 32 bits: key-table offset of that key definition, -1 for none
inline constexpr std::size_t base_size = 58;       // 32 bits
inline constexpr std::size_t settings_date = 62;   // 16 bits each: MS-DOS date and time
inline constexpr std::size_t settings_time = 64;
inline constexpr std::size_t interface_date = 66;
inline constexpr std::size_t interface_time = 68;
inline constexpr std::size_t interface_length = 70;  // 32 bits
inline constexpr std::size_t source_name = 74;       // 255 bytes, zero-terminated
inline constexpr std::size_t source_name_size = 255;
inline constexpr std::size_t settings = 329;         // the first 329 bytes head an interface block
inline constexpr std::string_view signature_text = "Tavix";
inline constexpr std::uint16_t format_version_value = 12384;
inline constexpr std::uint8_t kind_image = 5;     // the compiler's image and every interface block
inline constexpr std::uint8_t kind_settings = 1;  // a settings file, a configuration-bearing macro file
inline constexpr std::uint8_t kind_alternate = 254;
}  // namespace configuration_area

// A string setting: 16-bit maximum length, 16-bit current length, the
// characters and a zero byte.
struct StringSetting {
  int number;
  std::string_view name;
  std::uint16_t offset;
  std::uint16_t maximum_length;
  std::string_view initial;  // VarTabs and WordSet: 32 bytes of a bit set
  std::uint16_t size() const { return static_cast<std::uint16_t>(maximum_length + 5); }
};

enum class WordForm : std::uint8_t { integer, boolean };

struct Range {
  std::int16_t minimum;
  std::uint16_t maximum;
};

// A 16-bit setting at offset 3611 + 2 x number.
struct WordSetting {
  int number;
  std::uint16_t offset;
  // Blank-separated when several editor variables share the word; empty
  // for words without a name, which always hold their initial value.
  std::string_view names;
  WordForm form;
  std::uint16_t initial;
  std::optional<Range> range;  // checked by configuration sections
};

inline constexpr std::size_t string_setting_count = 25;
inline constexpr std::size_t word_setting_count = 191;
inline constexpr std::uint16_t first_word_offset = 3611;

// In string-number order.
std::span<const StringSetting> string_settings();
// In word-number order.
std::span<const WordSetting> word_settings();

// The setting at an editor variable's place; none for other offsets.
const StringSetting* string_setting_at(std::uint32_t offset);
const WordSetting* word_setting_at(std::uint32_t offset);

using ConfigurationArea = std::array<std::uint8_t, configuration_area::size>;

// The compiler's image before any configuration section: the header with
// kind 5, entry points and the two help offsets -1, every setting at its
// initial value, every other byte 0.
ConfigurationArea configuration_area_template();

}  // namespace vocabulary
