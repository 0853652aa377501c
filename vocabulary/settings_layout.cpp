/*
 * Defines the configuration area's two setting tables and, from them, the image that every
 * compilation copies. Each string row gives its string's offset, maximum length and initial text;
 * each word row gives a 16-bit word's offset, editor-variable names, form, initial value and
 * optional range. template_area is built at compile time by writing the fixed header fields and
 * then every row's initial value at its offset, over an otherwise zero image. string_setting_at
 * finds a string row by searching offsets, while word_setting_at computes the row number from the
 * offset, which holds only because the words lie two bytes apart, from 3611, in number order.
 */
#include "vocabulary/settings_layout.h"

#include <algorithm>

namespace vocabulary {
namespace {

// Wraps two bounds as an engaged optional, so a row writes range(0, 1) where rows without a check
// write std::nullopt. As in Range, the minimum is signed and the maximum unsigned, so maxima up to
// 65535, as for PrintCopies, fit.
constexpr std::optional<Range> range(std::int16_t minimum, std::uint16_t maximum) { return Range{minimum, maximum}; }
// Short names for the two forms, so each row below stays on one line.
constexpr WordForm integer = WordForm::integer;
constexpr WordForm boolean = WordForm::boolean;

// clang-format off
constexpr StringSetting string_rows[] = {
    {0, "HelpFile", 331, 65, "orvhelp"},
    {1, "DosCmdLine", 401, 255, ""},
    {2, "MacroCmdLine", 661, 255, ""},
    {3, "PickFilePath", 921, 255, ""},
    {4, "StartupPath", 1181, 255, ""},
    {5, "LoadDir", 1441, 255, ""},
    {6, "PathToExe", 1701, 255, ""},
    {7, "ListHeader", 1961, 255, ""},
    {8, "ListFooter", 2221, 255, ""},
    {9, "PromptString", 2481, 80, ""},
    {10, "ListTitle", 2566, 80, ""},
    {11, "FindOptions", 2651, 6, "I"},
    {12, "ReplaceOptions", 2662, 6, ""},
    {13, "ORVPath", 2673, 255, ""},
    {14, "KbdPath", 2933, 65, ""},
    {15, "DefaultExt", 3003, 128, "ui s si c cpp h java pas inc bat prg txt doc html asm"},
    {16, "VarTabs", 3136, 32, std::string_view("\x10\x01\x01\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 32)},
    {17, "WordSet", 3173, 32, std::string_view("\x00\x00\x00\x00\x00\x00\xFF\x03\xFE\xFF\xFF\x87\xFE\xFF\xFF\x07\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 32)},
    {18, "PrintHeader", 3210, 4, ""},
    {19, "PrintFooter", 3219, 4, ""},
    {20, "BackupExt", 3228, 32, ".bak"},
    {21, "BackupPath", 3265, 255, ""},
    {22, "PickFileSortOrder", 3525, 7, "f"},
    {23, "FontName", 3537, 32, "Courier New"},
    {24, "PrinterFontName", 3574, 32, "Courier New"},
};

// Row i must have number i and offset 3611 + 2 x i: word_setting_at indexes this array by that
// arithmetic, so inserting, removing or reordering a row moves every later word's place. The last
// row, 190 at 3991, ends at byte 3993, the area's size. Row 19 lists four names for one word. Rows
// with empty names keep a word in the layout with no variable; two of them carry range(0, 0), so 0
// is the only value a configuration section accepts there. Rows with std::nullopt are not
// range-checked.
constexpr WordSetting word_rows[] = {
    {0, 3611, "WinClipFormat", integer, 7, std::nullopt},
    {1, 3613, "TextAttr", integer, 240, std::nullopt},
    {2, 3615, "BlockAttr", integer, 15, std::nullopt},
    {3, 3617, "CursorInBlockAttr", integer, 112, std::nullopt},
    {4, 3619, "CursorAttr", integer, 176, std::nullopt},
    {5, 3621, "HiLiteAttr", integer, 116, std::nullopt},
    {6, 3623, "MenuTextAttr", integer, 112, std::nullopt},
    {7, 3625, "MenuTextLtrAttr", integer, 116, std::nullopt},
    {8, 3627, "MenuBorderAttr", integer, 112, std::nullopt},
    {9, 3629, "MenuSelectAttr", integer, 31, std::nullopt},
    {10, 3631, "MenuSelectLtrAttr", integer, 28, std::nullopt},
    {11, 3633, "MenuGrayAttr", integer, 120, std::nullopt},
    {12, 3635, "MenuSelectGrayAttr", integer, 23, std::nullopt},
    {13, 3637, "CurrWinBorderAttr", integer, 240, std::nullopt},
    {14, 3639, "OtherWinBorderAttr", integer, 241, std::nullopt},
    {15, 3641, "EOFMarkerAttr", integer, 112, std::nullopt},
    {16, 3643, "MsgAttr", integer, 112, std::nullopt},
    {17, 3645, "StatusLineAttr", integer, 31, std::nullopt},
    {18, 3647, "LineNumbersAttr", integer, 112, std::nullopt},
    {19, 3649, "HelpReplaceAttr HelpSubTopicAttr HelpTextAttr HelpTopicAttr", integer, 23, std::nullopt},
    {20, 3651, "HelpBoldAttr", integer, 31, std::nullopt},
    {21, 3653, "HelpItalicsAttr", integer, 29, std::nullopt},
    {22, 3655, "HelpInfoAttr", integer, 26, std::nullopt},
    {23, 3657, "HelpLinkAttr", integer, 30, std::nullopt},
    {24, 3659, "", integer, 0, std::nullopt},
    {25, 3661, "", integer, 0, std::nullopt},
    {26, 3663, "", integer, 0, std::nullopt},
    {27, 3665, "HelpSelectAttr", integer, 113, std::nullopt},
    {28, 3667, "Directive1Attr", integer, 244, std::nullopt},
    {29, 3669, "Directive2Attr", integer, 244, std::nullopt},
    {30, 3671, "Directive3Attr", integer, 244, std::nullopt},
    {31, 3673, "MultiLnDlmt1Attr", integer, 242, std::nullopt},
    {32, 3675, "MultiLnDlmt2Attr", integer, 242, std::nullopt},
    {33, 3677, "MultiLnDlmt3Attr", integer, 242, std::nullopt},
    {34, 3679, "SingleLnDlmt1Attr", integer, 242, std::nullopt},
    {35, 3681, "SingleLnDlmt2Attr", integer, 242, std::nullopt},
    {36, 3683, "SingleLnDlmt3Attr", integer, 242, std::nullopt},
    {37, 3685, "Quote1Attr", integer, 245, std::nullopt},
    {38, 3687, "Quote2Attr", integer, 245, std::nullopt},
    {39, 3689, "Quote3Attr", integer, 245, std::nullopt},
    {40, 3691, "ToEOL1Attr", integer, 242, std::nullopt},
    {41, 3693, "ToEOL2Attr", integer, 242, std::nullopt},
    {42, 3695, "ToEOL3Attr", integer, 242, std::nullopt},
    {43, 3697, "KeyWords1Attr", integer, 249, std::nullopt},
    {44, 3699, "KeyWords2Attr", integer, 246, std::nullopt},
    {45, 3701, "KeyWords3Attr", integer, 253, std::nullopt},
    {46, 3703, "KeyWords4Attr", integer, 252, std::nullopt},
    {47, 3705, "KeyWords5Attr", integer, 243, std::nullopt},
    {48, 3707, "KeyWords6Attr", integer, 243, std::nullopt},
    {49, 3709, "KeyWords7Attr", integer, 249, std::nullopt},
    {50, 3711, "KeyWords8Attr", integer, 249, std::nullopt},
    {51, 3713, "KeyWords9Attr", integer, 249, std::nullopt},
    {52, 3715, "IncompleteQuoteAttr", integer, 192, std::nullopt},
    {53, 3717, "NumberAttr", integer, 245, std::nullopt},
    {54, 3719, "DateSeparator", integer, 47, std::nullopt},
    {55, 3721, "TimeSeparator", integer, 58, std::nullopt},
    {56, 3723, "MouseRepeatDelay", integer, 0, std::nullopt},
    {57, 3725, "LineDrawChar", integer, 254, std::nullopt},
    {58, 3727, "PickFileFlags", integer, 7, std::nullopt},
    {59, 3729, "StartupFlags", integer, 0, std::nullopt},
    {60, 3731, "GuiStartupFlags", integer, 73, std::nullopt},
    {61, 3733, "KbdFlags", integer, 0, std::nullopt},
    {62, 3735, "ConFlags", integer, 18, std::nullopt},
    {63, 3737, "PriorityFlags", integer, 1, std::nullopt},
    {64, 3739, "FontSize", integer, 10, std::nullopt},
    {65, 3741, "FontFlags", integer, 0, std::nullopt},
    {66, 3743, "", integer, 1, std::nullopt},
    {67, 3745, "WinPosLeft", integer, 0, std::nullopt},
    {68, 3747, "WinPosTop", integer, 0, std::nullopt},
    {69, 3749, "PrinterFontSize", integer, 10, std::nullopt},
    {70, 3751, "PrinterFontFlags", integer, 0, std::nullopt},
    {71, 3753, "CursorTabWidth", integer, 0, std::nullopt},
    {72, 3755, "StartupAnsiColor", integer, 0, std::nullopt},
    {73, 3757, "", integer, 0, std::nullopt},
    {74, 3759, "CenterFinds", boolean, 0, range(0, 1)},
    {75, 3761, "ChangeShellPrompt", boolean, 1, range(0, 1)},
    {76, 3763, "EquateEnhancedKbd", boolean, 1, range(0, 1)},
    {77, 3765, "InsertLineBlocksAbove", boolean, 0, range(0, 1)},
    {78, 3767, "LoadWildFromDOS", boolean, 1, range(0, 1)},
    {79, 3769, "LoadWildFromInside", boolean, 0, range(0, 1)},
    {80, 3771, "MakeBackups", boolean, 1, range(0, 1)},
    {81, 3773, "PrintLineNumbers", boolean, 0, range(0, 1)},
    {82, 3775, "PrintPause", boolean, 0, range(0, 1)},
    {83, 3777, "PrintUseScreenFont", boolean, 1, range(0, 1)},
    {84, 3779, "ProtectedSaves", boolean, 1, range(0, 1)},
    {85, 3781, "QuitToPrompt", boolean, 0, range(0, 1)},
    {86, 3783, "RemoveTrailingWhite", boolean, 1, range(0, 1)},
    {87, 3785, "ReturnEqNextLine", boolean, 0, range(0, 1)},
    {88, 3787, "ShowHelpLine", boolean, 1, range(0, 1)},
    {89, 3789, "ShowStatusLine", boolean, 1, range(0, 1)},
    {90, 3791, "ShowMainMenu", boolean, 1, range(0, 1)},
    {91, 3793, "Beep", boolean, 1, range(0, 1)},
    {92, 3795, "StatusLineAtTop", boolean, 1, range(0, 1)},
    {93, 3797, "UnMarkAfterPaste", boolean, 1, range(0, 1)},
    {94, 3799, "UseCurrLineIfNoBlock", boolean, 0, range(0, 1)},
    {95, 3801, "UseMouse", boolean, 1, range(0, 1)},
    {96, 3803, "PickFileChangesDir", boolean, 0, range(0, 1)},
    {97, 3805, "RestoreDirOnExit", boolean, 1, range(0, 1)},
    {98, 3807, "StatusLineUpdating", boolean, 1, range(0, 1)},
    {99, 3809, "PersistentHistory", boolean, 1, range(0, 1)},
    {100, 3811, "PersistentRecentFiles", boolean, 1, range(0, 1)},
    {101, 3813, "TemplateExpansion", boolean, 0, range(0, 1)},
    {102, 3815, "ZeroBasedTab", boolean, 0, range(0, 1)},
    {103, 3817, "ShowSyntaxHilite", boolean, 1, range(0, 1)},
    {104, 3819, "DetabColumnBlocks", boolean, 1, range(0, 1)},
    {105, 3821, "KeepUndoBeyondSave", boolean, 0, range(0, 1)},
    {106, 3823, "UseCommonDialogs", boolean, 0, range(0, 1)},
    {107, 3825, "TabShiftsBlock", boolean, 0, range(0, 1)},
    {108, 3827, "DetabOnLoad", boolean, 0, range(0, 1)},
    {109, 3829, "EntabOnSave", boolean, 0, range(0, 1)},
    {110, 3831, "SingleInstance", boolean, 0, range(0, 1)},
    {111, 3833, "SynHiInBlocks", boolean, 0, range(0, 1)},
    {112, 3835, "", integer, 0, range(0, 0)},
    {113, 3837, "EOFType", integer, 2, range(0, 3)},
    {114, 3839, "DateFormat", integer, 4, range(1, 12)},
    {115, 3841, "DisplayBoxed", integer, 1, range(0, 2)},
    {116, 3843, "EOLType", integer, 0, range(0, 3)},
    {117, 3845, "KillMax", integer, 1000, range(0, 1000)},
    {118, 3847, "LeftMargin", integer, 0, range(0, 32000)},
    {119, 3849, "LineDrawType", integer, 1, range(1, 7)},
    {120, 3851, "MaxHistorySize", integer, 20000, range(0, 65535)},
    {121, 3853, "MaxHistoryPerList", integer, 500, range(0, 5000)},
    {122, 3855, "MaxRecentFiles", integer, 500, range(0, 10000)},
    {123, 3857, "CurrHistoryList", integer, 0, range(0, 255)},
    {124, 3859, "MouseHoldTime", integer, 9, range(1, 36)},
    {125, 3861, "MsgLevel", integer, 2, range(0, 2)},
    {126, 3863, "PrintBotMargin", integer, 0, range(0, 255)},
    {127, 3865, "PrintCopies", integer, 1, range(1, 65535)},
    {128, 3867, "PrintFirstPage", integer, 0, range(0, 65535)},
    {129, 3869, "PrintLastPage", integer, 0, range(0, 65535)},
    {130, 3871, "PrintLeftMargin", integer, 0, range(0, 255)},
    {131, 3873, "PrintLineSpacing", integer, 1, range(1, 256)},
    {132, 3875, "PrintLinesPerPage", integer, 0, range(0, 255)},
    {133, 3877, "PrintRightMargin", integer, 0, range(0, 255)},
    {134, 3879, "PrintTopMargin", integer, 0, range(0, 255)},
    {135, 3881, "RightMargin", integer, 72, range(0, 32000)},
    {136, 3883, "SaveState", integer, 0, range(0, 2)},
    {137, 3885, "StartupVideoMode", integer, 0, range(0, 65535)},
    {138, 3887, "TabType", integer, 1, range(0, 3)},
    {139, 3889, "TimeFormat", integer, 2, range(1, 4)},
    {140, 3891, "ParaEndStyle", integer, 0, range(0, 1)},
    {141, 3893, "FileLocking", integer, 0, range(0, 2)},
    {142, 3895, "HelpLineDelay", integer, 6, range(0, 18)},
    {143, 3897, "MouseBlockType", integer, 0, range(0, 3)},
    {144, 3899, "", integer, 0, range(0, 0)},
    {145, 3901, "AutoIndent", integer, 1, range(0, 2)},
    {146, 3903, "CurrWinBorderType", integer, 2, range(1, 8)},
    {147, 3905, "Cursor", boolean, 1, range(0, 1)},
    {148, 3907, "ExpandTabs", boolean, 1, range(0, 1)},
    {149, 3909, "InsertCursorSize", integer, 4, range(0, 9)},
    {150, 3911, "Insert", boolean, 1, range(0, 1)},
    {151, 3913, "LineDrawing", boolean, 0, range(0, 1)},
    {152, 3915, "OverwriteCursorSize", integer, 2, range(0, 9)},
    {153, 3917, "ShowEofMarker", boolean, 1, range(0, 1)},
    {154, 3919, "ShowLineNumbers", boolean, 0, range(0, 1)},
    {155, 3921, "StatusLineFillChar", integer, 32, range(0, 255)},
    {156, 3923, "TabWidth", integer, 8, range(1, 255)},
    {157, 3925, "SpecialEffects", integer, 74, range(0, 246)},
    {158, 3927, "OtherWinBorderType", integer, 2, range(1, 8)},
    {159, 3929, "WordWrap", integer, 0, range(0, 2)},
    {160, 3931, "Transparency", integer, 0, range(0, 80)},
    {161, 3933, "KeepWinOnTop", boolean, 0, range(0, 1)},
    {162, 3935, "SaveSettingsEnd", integer, 0, std::nullopt},
    {163, 3937, "X1", integer, 0, std::nullopt},
    {164, 3939, "Y1", integer, 0, std::nullopt},
    {165, 3941, "MouseKey", integer, 0, std::nullopt},
    {166, 3943, "MouseX", integer, 0, std::nullopt},
    {167, 3945, "MouseY", integer, 0, std::nullopt},
    {168, 3947, "LastMouseKey", integer, 0, std::nullopt},
    {169, 3949, "LastMouseX", integer, 0, std::nullopt},
    {170, 3951, "LastMouseY", integer, 0, std::nullopt},
    {171, 3953, "MouseEnabled", integer, 0, std::nullopt},
    {172, 3955, "LastKey", integer, 0, std::nullopt},
    {173, 3957, "Key", integer, 0, std::nullopt},
    {174, 3959, "", integer, 0, std::nullopt},
    {175, 3961, "", integer, 0, std::nullopt},
    {176, 3963, "ReadFlags", integer, 0, std::nullopt},
    {177, 3965, "Break", boolean, 0, range(0, 1)},
    {178, 3967, "", integer, 0, std::nullopt},
    {179, 3969, "", integer, 0, std::nullopt},
    {180, 3971, "QuittingFile", boolean, 0, range(0, 1)},
    {181, 3973, "MenuBarY", integer, 0, std::nullopt},
    {182, 3975, "HiFind", integer, 0, std::nullopt},
    {183, 3977, "ReadInUse", integer, 0, std::nullopt},
    {184, 3979, "Redrawn", integer, 0, std::nullopt},
    {185, 3981, "StatusLineRow", integer, 1, std::nullopt},
    {186, 3983, "HelpLevel", integer, 0, std::nullopt},
    {187, 3985, "FooterLen", integer, 0, std::nullopt},
    {188, 3987, "BorderFlags", integer, 0, std::nullopt},
    {189, 3989, "CodePage", integer, 0, std::nullopt},
    {190, 3991, "ThousandsSeparator", integer, 44, std::nullopt},
};
// clang-format on

static_assert(std::size(string_rows) == string_setting_count);
// With the assertion above, a row added or dropped without changing the count in the header stops
// the build instead of shifting the image or the lookups.
static_assert(std::size(word_rows) == word_setting_count);

// Stores the low byte_count bytes of value at at, lowest byte first: put(image, 3845, 1000, 2)
// writes 0xE8 then 0x03. Higher bytes are dropped, so a 16-bit field takes only value's low 16
// bits; at + byte_count must not pass the area's end.
constexpr void put(ConfigurationArea& area, std::size_t at, std::uint32_t value, int byte_count) {
  for (int i = 0; i < byte_count; ++i) area[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Laid out at compile time: every compilation starts from a copy of it.
constexpr ConfigurationArea template_area = [] {
  namespace area = configuration_area;
  // Value-initialised, so every byte the steps below do not write is zero: the section table at
  // 26, base size, dates, interface length and the source name.
  ConfigurationArea image{};
  put(image, area::mark, 0xFFFF, 2);
  // The signature's five characters fill bytes 2 to 6 with no terminator, so the version at 7
  // follows directly; the mark at 0 and 1 precedes them.
  std::copy(area::signature_text.begin(), area::signature_text.end(), image.begin() + area::signature);
  put(image, area::format_version, area::format_version_value, 2);
  image[area::kind] = area::kind_image;
  // Sixteen bytes of 0xFF run from 10 to 25 and so set all four 32-bit entry points to -1; the
  // section table that starts at 26 stays zero.
  std::fill_n(image.begin() + area::entry_points, 16, 0xFF);
  // Eight bytes of 0xFF from 50 to 57 set both key_assignments and prompt_keys to -1, meaning no
  // help text and no key definition; base_size at 58 is left zero.
  std::fill_n(image.begin() + area::key_assignments, 8, 0xFF);
  // String rows lie back to back: each offset is the previous one plus maximum_length + 5 (331 +
  // 65 + 5 = 401 for DosCmdLine), and the last, 3574 + 37, ends at 3611 where the words begin.
  // Each initial text in the table fits its maximum length, so the zero byte after the characters
  // is already there from the zero-filled image and is not written.
  for (const StringSetting& row : string_rows) {
    put(image, row.offset, row.maximum_length, 2);
    // The current length is the initial text's byte count, such as 1 for FindOptions' "I" against
    // a maximum of 6, and 0 for the empty texts.
    put(image, row.offset + 2u, static_cast<std::uint32_t>(row.initial.size()), 2);
    // The characters start at offset + 4, after the two length fields; the 32-byte bit-set texts
    // are copied byte for byte, zero bytes included.
    std::copy(row.initial.begin(), row.initial.end(), image.begin() + row.offset + 4);
  }
  // Only the initial value goes into the image; form and range stay in the table for the
  // configuration sections to check. KillMax, for example, puts 1000 at 3845 as 0xE8 0x03.
  for (const WordSetting& row : word_rows) put(image, row.offset, row.initial, 2);
  return image;
}();

}  // namespace

// Both spans cover a whole table in number order, so element i of a span is the setting numbered
// i.
std::span<const StringSetting> string_settings() { return string_rows; }
std::span<const WordSetting> word_settings() { return word_rows; }

// A linear search of the 25 rows that matches only the offset of a setting's first byte, so 331
// gives HelpFile while 333, HelpFile's current-length field, gives nullptr.
const StringSetting* string_setting_at(std::uint32_t offset) {
  auto found = std::find_if(std::begin(string_rows), std::end(string_rows),
                            [offset](const StringSetting& row) { return row.offset == offset; });
  return found == std::end(string_rows) ? nullptr : found;
}

const WordSetting* word_setting_at(std::uint32_t offset) {
  // The below-3611 test comes first so the unsigned subtraction cannot wrap; odd distances such as
  // 3612 fall between two words and give nullptr.
  if (offset < first_word_offset || (offset - first_word_offset) % 2 != 0) return nullptr;
  // Reverses offset = 3611 + 2 x number: 3845 gives 234 / 2 = 117, KillMax.
  std::size_t number = (offset - first_word_offset) / 2;
  // Numbers past 190, from offset 3993 up, give nullptr; rows with empty names are returned like
  // any other, so a caller that needs a name checks it.
  return number < word_setting_count ? &word_rows[number] : nullptr;
}

// Returns the compile-time image by value: each caller gets its own copy to fill in, and
// template_area itself, being constexpr, never changes.
ConfigurationArea configuration_area_template() { return template_area; }

}  // namespace vocabulary
