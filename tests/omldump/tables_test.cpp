#include "file_builder.h"
#include "omldump/listing.h"

#include <gtest/gtest.h>

namespace {

using namespace omldump_test;

// ---- Key tables ----

Bytes file_with_keys(const Bytes& area) {
  FileParts parts;
  parts.key_tables = area;
  parts.code = {0x97};
  return build_file(parts);
}

TEST(OmldumpKeyTables, ReadsTablesWithPrefixKeys) {
  const Bytes file = file_with_keys(key_area());
  const omldump::DecodedFile decoded = omldump::decode_file(file);
  EXPECT_EQ(fault_lines(decoded), Lines{});
  ASSERT_EQ(decoded.key_tables.tables.size(), 2u);
  const omldump::KeyTable& table = decoded.key_tables.tables[1];
  EXPECT_TRUE(table.key_definition);
  EXPECT_EQ(table.size, 31u);
  ASSERT_EQ(table.sub_lists.size(), 1u);
  EXPECT_EQ(table.sub_lists[0].name, "\x02K");
  EXPECT_EQ(table.sub_lists[0].keys[0].value, 256u);
  // The key binding makes the code at 0 a body.
  ASSERT_EQ(decoded.code_map.bodies.size(), 1u);
  const std::string text = omldump::listing(decoded, "k.mac");
  EXPECT_NE(text.find("  table at 0x000a, 31 bytes, key definition\n"), std::string::npos) << text;
  EXPECT_NE(text.find("command 40 AddLine\n"), std::string::npos) << text;
  EXPECT_NE(text.find("prefix, list at 0x001d named \"\\x02K\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("code 0x0000 key binding\n"), std::string::npos) << text;
}

TEST(OmldumpKeyTables, NamesBindingsAndListsThatDoNotFit) {
  // 0x80000000 + 16 names 001e, one byte past where the second keys are.
  EXPECT_EQ(faults_of(file_with_keys(key_area(0x80000010))),
            Lines{"key tables 0x000e: prefix key 0x024b names its second keys at 0x001e, but they follow at 0x001d"});
  // Commands end at 106 below 256.
  EXPECT_EQ(faults_of(file_with_keys(key_area(0x8000000F, 120))),
            Lines{"key tables 0x000e: binding value 120 is neither a built-in command nor 256 plus a code offset"});
  Bytes cut = key_area();
  cut.resize(35);  // inside the second keys' list
  EXPECT_EQ(faults_of(file_with_keys(cut)),
            (Lines{"key tables 0x000a: table size 31 does not fit into the area",
                   "key tables: table count 2, but 1 tables were read"}));
}

// ---- Menu records ----

Bytes file_with_code(const Bytes& code) {
  FileParts parts;
  parts.entry_points[0] = 0;
  parts.code = code;
  return build_file(parts);
}

TEST(OmldumpMenus, ReadsAMenuRecordAndTheBodyOfItsItem) {
  const Bytes file = file_with_code(menu_code());
  const omldump::DecodedFile decoded = omldump::decode_file(file);
  EXPECT_EQ(fault_lines(decoded), Lines{});
  ASSERT_EQ(decoded.code_map.menus.size(), 1u);
  const omldump::MenuRecord& menu = decoded.code_map.menus.begin()->second;
  EXPECT_EQ(menu.name, "File");
  EXPECT_EQ(menu.end, 0x23u);
  ASSERT_EQ(menu.items.size(), 1u);
  EXPECT_EQ(menu.items[0].text, "Open");
  EXPECT_TRUE(decoded.code_map.bodies.contains(0x23));
  const std::string text = omldump::listing(decoded, "m.mac");
  EXPECT_NE(text.find("  0003  97                RET"), std::string::npos) << text;
  EXPECT_NE(text.find("0x0004  menu record \"File\": 31 bytes, flags 0x01d0, 1 items, width 6"), std::string::npos) << text;
  EXPECT_NE(text.find("  0015  item \"Open\" flags 0x02050000, hot key column 1, runs code 0x0023, key label none"),
            std::string::npos)
      << text;
}

TEST(OmldumpMenus, NamesRecordsThatDoNotFit) {
  EXPECT_EQ(faults_of(file_with_code(menu_code(1, 120))),
            Lines{"code 0x0015: binding value 120 is neither a built-in command nor 256 plus a code offset"});
  // A second item would begin with the body's bytes and run past the code.
  EXPECT_EQ(faults_of(file_with_code(menu_code(2))), Lines{"code 0x0004: menu record cut short by the end of the code"});
}

// An item's body right before its record: the record's bytes are no code
// of the body, even where they read like a jump back into it.
TEST(OmldumpMenus, ABodyEndsWhereItsMenuRecordBegins) {
  const Bytes code = {
      0x28, 0x97,                    // 0000 the item's body: AddLine, RET
      0xF7, 0x10, 0x00, 0x01, 0x05,  // 0002 record: flags 0x0010 (no keys shown), 1 item, width 5
      0x00, 0x00, 0x00, 0x00, 0x00,  //      history 0, x 0, y 0
      0x01, 'M', 0x00, 0x00,         //      name "M", no title, no hot key
      0x00, 0x00, 0x05, 0x02, 0x00,  //      item flags 0x02050000, hot-key column 0
      0x02, 0xD1, 0xE9,              //      text of two bytes: read as code, JMPS 0016 - 23 = 0000
      0x00, 0x01,                    //      runs 256 + 0000
      0xF6, 0x02, 0x00, 0x97,        // 001a Main: MENU 0002, RET
  };
  FileParts parts;
  parts.entry_points[0] = 0x1A;
  parts.code = code;
  const omldump::DecodedFile decoded = omldump::decode_file(build_file(parts));
  EXPECT_EQ(fault_lines(decoded), Lines{});
  ASSERT_TRUE(decoded.code_map.bodies.contains(0));
  EXPECT_EQ(decoded.code_map.bodies.at(0).end, 2u);
}

// ---- Debugger information ----

std::vector<std::string> debugger_records(const std::string& line_record = " 1   0   6") {
  return {
      "   1   0   1   2   1",       // 1 procedure, 0 locals, 1 global, 2 lines, 1 file
      "   15a21   0/s/m.s",         // file 1, date 0x5a21 (2025-01-01), time 0
      " 1   1   0   0   0   0   0   2Main",  // file 1, index 1, code 0..0, no variables, none before, type 0, kind 2
      " 1       1  12   0g",        // global g: address 1, type 0x12, size 0
      " 1   0   5",                 // line 5 at code 0
      line_record,
  };
}

Bytes file_with_debugger(const std::vector<std::string>& records, const Bytes& code = {0x97}) {
  FileParts parts;
  parts.entry_points[0] = 0;
  parts.code = code;
  parts.debugger = debugger_information(records);
  return build_file(parts);
}

TEST(OmldumpDebugger, ReadsTheRecordsAfterTheCode) {
  const Bytes file = file_with_debugger(debugger_records());
  const omldump::DecodedFile decoded = omldump::decode_file(file);
  EXPECT_EQ(fault_lines(decoded), Lines{});
  ASSERT_TRUE(decoded.debugger.present);
  EXPECT_EQ(decoded.debugger.variables.size(), 1u);
  EXPECT_EQ(decoded.debugger.lines.size(), 2u);
  const std::string text = omldump::listing(decoded, "d.mac");
  EXPECT_NE(text.find("  file 1  2025-01-01 00:00:00  /s/m.s\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  procedure 1 Main: 0x0000..0x0000, file 1, type 0x0, 0 variables\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  global variables\n    variable g: address 1, type 0x12, size 0, file 1\n"), std::string::npos) << text;
}

TEST(OmldumpDebugger, NamesRecordsThatDoNotFit) {
  EXPECT_EQ(faults_of(file_with_debugger(debugger_records(" 1   5   6"))),
            Lines{"debugger record 6: line 6 at code offset 0x0005 lies outside the code (1 bytes)"});
  // An offset that overflows its column cannot be checked.
  EXPECT_EQ(faults_of(file_with_debugger(debugger_records(" 1****   6"))), Lines{});
  std::vector<std::string> records = debugger_records();
  records[2] = " 1   2   0   0   0   0   0   2Main";
  EXPECT_EQ(faults_of(file_with_debugger(records)),
            Lines{"debugger record 3: procedure 'Main' has debug index 2, expected 1"});
  records = debugger_records();
  records[0] = "   1   x";
  EXPECT_EQ(faults_of(file_with_debugger(records)), Lines{"debugger record 1: summary record does not have its columns"});

  Bytes cut = file_with_debugger(debugger_records());
  cut.resize(cut.size() - 3);  // inside the last line record
  EXPECT_EQ(faults_of(cut), (Lines{"debugger record 6: cut short by the end of the file",
                                   "debugger record 4: line record does not have its columns"}));

  Bytes not_debugger = file_with_code({0x97});
  append(not_debugger, "trailing bytes");
  EXPECT_EQ(faults_of(not_debugger),
            Lines{"debugger information: the bytes after the code do not begin with a header of kind 4"});
}

// A call and a line record checked against the code they name.
TEST(OmldumpDebugger, NamesCallsAndLinesThatMissTheCode) {
  // CALL 0x0004 (a lone RET, but no procedure of the records); RET.
  const Bytes call = {0x99, 0x04, 0x00, 0x97, 0x97};
  std::vector<std::string> records = debugger_records();
  records[2] = " 1   1   0   3   0   0   0   2Main";  // Main 0..3
  EXPECT_EQ(faults_of(file_with_debugger(records, call)),
            Lines{"code 0x0000: CALL 0x0004 lands on no procedure of the debugger records"});
  // Line 6 at 0001, the operand of LDLITBYTE.
  const Bytes literal = {0xA6, 0x05, 0x97};
  records = debugger_records(" 1   1   6");
  records[2] = " 1   1   0   2   0   0   0   2Main";  // Main 0..2
  EXPECT_EQ(faults_of(file_with_debugger(records, literal)),
            Lines{"line 6: code offset 0x0001 is no instruction start of a body"});
  // Line 6 at 0004, the entry of an external procedure that Main calls:
  // data, where no line belongs.
  const Bytes external = {0x93, 0x04, 0x00, 0x97, 0x20, 0x09, 0, 0, 0, 'F', 0};  // CALLEXT 0x0004, RET; entry; "F"
  records = debugger_records(" 1   4   6");
  records[2] = " 1   1   0   3   0   0   0   2Main";  // Main 0..3
  EXPECT_EQ(faults_of(file_with_debugger(records, external)),
            Lines{"line 6: code offset 0x0004 is no instruction start of a body"});
}

// The debugger information of the built-in macros stands in a file of its
// own, their code in the C source: its records are checked against each
// other as after the code, but no offset against a code size.
TEST(OmldumpDebugger, ChecksDebuggerInformationInAFileOfItsOwn) {
  EXPECT_EQ(faults_of(debugger_information(debugger_records(" 1  ff   6"))), Lines{});
  std::vector<std::string> records = debugger_records();
  records[2] = " 1   2   0   0   0   0   0   2Main";
  EXPECT_EQ(faults_of(debugger_information(records)),
            Lines{"debugger record 3: procedure 'Main' has debug index 2, expected 1"});
  records[2] = " 1   1   5   4   0   0   0   2Main";
  EXPECT_EQ(faults_of(debugger_information(records)),
            Lines{"debugger record 3: procedure 'Main' spans 0x0005..0x0004, ending before it begins"});
  records = debugger_records(" 2   0   6");
  EXPECT_EQ(faults_of(debugger_information(records)), Lines{"debugger record 6: file number 2 is not one of the 1 files"});
}

// A statement line where no record or call leads, as in a command map's
// entry, begins a body of its own; it is checked like any other.
TEST(OmldumpDebugger, LinesBeginBodiesThatNothingElseReaches) {
  std::vector<std::string> records = debugger_records(" 1   1   6");  // line 6 at 0001
  const Bytes entry = {0x97, 0x28, 0x97};                             // Main: RET; at 0001: AddLine, RET
  const omldump::DecodedFile decoded = omldump::decode_file(file_with_debugger(records, entry));
  EXPECT_EQ(fault_lines(decoded), Lines{});
  EXPECT_TRUE(decoded.code_map.bodies.contains(1));
  const Bytes data = {0x97, 0x94, 0x97};  // at 0001 a byte that is no instruction
  EXPECT_EQ(faults_of(file_with_debugger(records, data)),
            (Lines{"code 0x0001: byte 148 is no instruction", "line 6: code offset 0x0001 is no instruction start of a body"}));
}

// Main returns inside a loop whose tail jumps back, and its record's end
// overflowed its column: the body goes on past the first RET to the
// second. Code after a return that does not jump back is no part of it.
TEST(OmldumpBodies, GoOnPastAReturnWhenTheCodeAfterItJumpsBack) {
  const std::vector<std::string> records = {
      "   1   0   0   1   1", "   15a21   0/s/m.s",
      " 1   1   0****   0   0   0   2Main",  // the end as asterisks
      " 1   0   1",                          // line 1 at 0000
  };
  // 0000 LDONE; 0001 RET; 0002 JMPS: operand at 0003, - 3 = 0000; 0004 RET.
  const Bytes loop = file_with_debugger(records, {0xA5, 0x97, 0xD1, 0xFD, 0x97});
  const omldump::DecodedFile decoded = omldump::decode_file(loop);
  EXPECT_EQ(fault_lines(decoded), Lines{});
  ASSERT_EQ(decoded.code_map.bodies.size(), 1u);
  EXPECT_EQ(decoded.code_map.bodies.begin()->second.end, 5u);
  // 0000 LDONE; 0001 RET; 0002 LDZERO; 0003 RET: the rest is data.
  const Bytes returned = file_with_debugger(records, {0xA5, 0x97, 0xA4, 0x97});
  const omldump::DecodedFile shorter = omldump::decode_file(returned);
  ASSERT_EQ(shorter.code_map.bodies.size(), 1u);
  EXPECT_EQ(shorter.code_map.bodies.begin()->second.end, 2u);
}

// ---- Publics and descriptions ----

TEST(OmldumpPublics, NamesRecordsOutOfOrderOrOutsideTheCode) {
  FileParts parts;
  parts.entry_points[0] = 0;
  parts.code = {0x97, 0x97};
  // Records at 0004 (22 bytes), 001a (18), 002c (19) and 003f.
  parts.publics = publics_table({{"++main++", 0, 1}, {"beta", 1, 0}, {"Alpha", 1, 2}, {"gamma", 9, 0}});
  EXPECT_EQ(faults_of(build_file(parts)),
            (Lines{"publics 0x002c: 'Alpha' is not in name order after 'beta'",
                   "publics 0x003f: 'gamma' at 0x0009 lies outside the code (2 bytes)"}));
  parts.publics = publics_table({{"++main++", 1, 1}});
  EXPECT_EQ(faults_of(build_file(parts)), Lines{"publics 0x0004: the main entry's address 0x0001 is not Main's entry point"});
}

TEST(OmldumpDescriptions, ReadsTheFirstLineAndTheCompressedOnes) {
  FileParts parts;
  parts.code = {0x97};
  parts.first_line = "Hi";
  // One string "xyy" with the table x, y: length nibbles 0, 3; code 0; a
  // run of 2 of code 1.
  parts.compressed_lines = {0x01, 0x00, 'x', 'y', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0xF0, 0x10};
  const Bytes file = build_file(parts);
  const omldump::DecodedFile decoded = omldump::decode_file(file);
  EXPECT_EQ(fault_lines(decoded), Lines{});
  EXPECT_EQ(decoded.description_lines, (std::vector<std::string>{"Hi", "xyy"}));

  parts.compressed_lines.push_back(0);
  EXPECT_EQ(faults_of(build_file(parts)), Lines{"description: the compressed lines take 19 bytes of the 20 after the first line"});
  parts.compressed_lines.resize(17);
  EXPECT_EQ(faults_of(build_file(parts)), Lines{"description: the compressed lines are damaged"});
}

}  // namespace
