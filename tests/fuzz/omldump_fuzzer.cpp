// omldump on any bytes, in this process: each input is decoded as a file
// (read and checked), listed, and its faults put into lines, as
// `omldump FILE` does once the file is read. A crash, a hang or a sanitizer
// report is a finding; faults of the input itself are what omldump is for.
#include "omldump/decoded_file.h"
#include "omldump/listing.h"
#include "omldump/program.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const omldump::DecodedFile decoded = omldump::decode_file(std::span<const std::uint8_t>(data, size));
  omldump::listing(decoded, "fuzz.mac");
  omldump::fault_lines(decoded.faults, "fuzz.mac");
  return 0;
}
