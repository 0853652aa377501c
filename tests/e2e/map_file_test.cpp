#include "e2e_support.h"

using omlc_e2e::ScratchDirectory;
using omlc_e2e::blanks;
using omlc_e2e::summary_row;

namespace {

class MapFile : public ScratchDirectory {};

}  // namespace

TEST_F(MapFile, EntriesAndSummary) {
  for (const std::string extension : {".s", ".si"}) {
    copy_data("map/public_main" + extension, "source" + extension);
    auto result = run({"-q", "-m", "source" + extension});
    EXPECT_EQ(result.exit_code, 0);
    // Main is public: the marker "*", the name padded to 32 characters, one
    // code byte (RET) and no frame. The empty table of the top-level keys
    // follows once the source has ended: the area's count (2 bytes), the
    // table head (4) and the empty list (4). Publics: the 4-byte head and
    // the 22-byte main record. CmdMap is listed in internal mode only.
    std::string expected = "Map file of: " + path("source" + extension) + "\r\n\r\n" + blanks(47) +
                           "Code   Stack\r\n" + "Proc:    *Main" + blanks(28) + "       1       0\r\n" +
                           "KeyDef:   unnamed" + blanks(25) + "      10       0\r\n" + "\r\n" + blanks(25) +
                           "*** Summary ***\r\n\r\n" + summary_row("Proc:    ", "1") + summary_row("Binary:  ", "0") +
                           summary_row("Publics: ", "26") + summary_row("KeyDef:  ", "10") +
                           (extension == ".si" ? summary_row("CmdMap:  ", "0") : std::string()) +
                           summary_row("Menu:    ", "0") + summary_row("Help:    ", "0") +
                           summary_row("Data:    ", "0") + summary_row("Variable:", "0") + "\r\nTotal" + blanks(38) +
                           "      37\r\n";
    EXPECT_EQ(read_file("source.map"), expected) << extension;
  }
}
