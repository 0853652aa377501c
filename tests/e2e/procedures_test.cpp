#include "e2e_support.h"

using omlc_e2e::ScratchDirectory;

namespace {

class Procedures : public ScratchDirectory {
 protected:
  // Compiles a data file from procedures/ under the name source.s (or .si).
  omlc_e2e::RunResult compile(const std::string& data, const std::string& extension = ".s") {
    copy_data("procedures/" + data + extension, "source" + extension);
    return run({"-q", "source" + extension});
  }
};

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out.push_back(static_cast<char>(value));
  return out;
}

// Mark, signature, version 0x3060 and kind 0 of a stand-alone file.
const std::string file_start = bytes({0xFF, 0xFF}) + "Tavix" + bytes({0x60, 0x30, 0x00});
const std::string no_entry = bytes({0xFF, 0xFF, 0xFF, 0xFF});
const std::string no_key_tables = bytes({0, 0, 0, 0, 0, 0});
const std::string no_description = bytes({0, 0, 0, 0, 0, 0});

// The "++main++" record: length 8 + 12 = 20, Main's address, kind 1, eight
// zero bytes, the name's length 8 and the name.
std::string main_record(int low, int high) {
  return bytes({0x14, 0x00, low, high, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x08}) + "++main++";
}

}  // namespace

TEST_F(Procedures, MainAloneIsItsReturn) {
  auto result = compile("main_only");
  EXPECT_EQ(result.output, console(".", "", true));
  EXPECT_EQ(result.exit_code, 0);
  // No parameters, no frame: the body is RET (151 = 0x97) at code offset 0.
  std::string expected = file_start + bytes({0, 0, 0, 0}) + no_entry + no_entry + no_entry +
                         no_key_tables + bytes({26, 0, 0, 0, 0, 0}) +  // publics: 4 + 22 bytes at 0
                         bytes({1, 0, 26, 0, 0, 0}) +                   // code: 1 byte at 26
                         no_description + bytes({26, 0, 1, 0}) + main_record(0, 0) + bytes({0x97});
  EXPECT_EQ(read_file("source.mac"), expected);
}

TEST_F(Procedures, ParametersGiveParmsAndUnusedNotes) {
  auto result = compile("parameters");
  // Parameters are assigned by the call, so unused ones get note 2; P itself
  // is never called: note 1 at its name.
  EXPECT_EQ(result.output, console(".",
                                   "Note    0002  (1,16)     'a' is assigned a value but never used\n"
                                   "Note    0002  (1,26)     's' is assigned a value but never used\n"
                                   "Note    0001  (1,6)      'P' declared but never used\n",
                                   true));
  EXPECT_EQ(result.exit_code, 0);
  // PARMS (149 = 0x95) with 8 bytes of parameters, then RET; Main is not
  // defined, so the main record carries -1.
  std::string expected = file_start + no_entry + no_entry + no_entry + no_entry + no_key_tables +
                         bytes({26, 0, 0, 0, 0, 0}) + bytes({4, 0, 26, 0, 0, 0}) + no_description +
                         bytes({26, 0, 1, 0}) + main_record(0xFF, 0xFF) + bytes({0x95, 0x08, 0x00, 0x97});
  EXPECT_EQ(read_file("source.mac"), expected);
}

TEST_F(Procedures, PublicAndProtectedProceduresAreListedByName) {
  auto result = compile("publics");
  EXPECT_EQ(result.output, console("..", "", true));
  // Beta at 0 and Alpha at 1, each a RET. Publics in name order after the
  // main record: Alpha (5 + 12 = 17, kind 0), Beta (4 + 12 = 16, kind 2);
  // 4 + 22 + 19 + 18 = 63 bytes.
  std::string publics = bytes({63, 0, 3, 0}) + main_record(0xFF, 0xFF) +
                        bytes({17, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}) + "Alpha" +
                        bytes({16, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 4}) + "Beta";
  std::string expected = file_start + no_entry + no_entry + no_entry + no_entry + no_key_tables +
                         bytes({63, 0, 0, 0, 0, 0}) + bytes({2, 0, 63, 0, 0, 0}) + no_description + publics +
                         bytes({0x97, 0x97});
  EXPECT_EQ(read_file("source.mac"), expected);
}

TEST_F(Procedures, PublicProcedureWithParameters) {
  auto result = compile("public_parameter");
  EXPECT_EQ(result.output, console(".",
                                   "Note    0002  (1,23)     'a' is assigned a value but never used\n"
                                   "Error   2202  (1,1)      Parameters not allowed for 'PUBLIC' procedures\n",
                                   false));
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_FALSE(exists("source.mac"));
  // Internal mode allows them.
  result = compile("public_parameter", ".si");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(exists("source.mac"));
}

TEST_F(Procedures, ForwardDeclarations) {
  // The forward head leaves no code; the definition must match it. Without
  // a return the integer procedure warns at its "end".
  auto result = compile("forward");
  EXPECT_EQ(result.output, console(".",
                                   "Warning 1104  (3,1)      Return value expected\n"
                                   "Note    0002  (2,24)     'x' is assigned a value but never used\n"
                                   "Note    0001  (2,14)     'F' declared but never used\n",
                                   true));
  EXPECT_EQ(result.exit_code, 1);
  // After the 50-byte header and the 26 bytes of publics: PARMS 4, RET.
  EXPECT_EQ(read_file("source.mac").substr(50 + 26), bytes({0x95, 0x04, 0x00, 0x97}));

  result = compile("forward_mismatch");
  EXPECT_NE(result.output.find("Error   2217  (2,14)     Error in redeclaration of 'F'\n"), std::string::npos);
  EXPECT_EQ(result.exit_code, 2);
}

TEST_F(Procedures, NameAfterEndMustBeTheProcedures) {
  auto result = compile("end_name");
  EXPECT_EQ(result.output, console(".", "Error   2336  (2,5)      identifier 'P' expected\n", false));
  EXPECT_EQ(result.exit_code, 2);
}

TEST_F(Procedures, StringResultFallingOffTheEndIsEmpty) {
  auto result = compile("string_result");
  EXPECT_EQ(result.output, console(".",
                                   "Warning 1104  (2,1)      Return value expected\n"
                                   "Note    0001  (1,13)     'S' declared but never used\n",
                                   true));
  // LDSTR (186 = 0xBA) with length 0, then RET.
  std::string file = read_file("source.mac");
  EXPECT_EQ(file.substr(file.size() - 4), bytes({0xBA, 0x00, 0x00, 0x97}));
}
