#pragma once
// Everything found wrong with a file, one line per fault, in the order the
// decoding found them: where (a part of the file and an offset) and what.
#include <cstdint>
#include <string>
#include <vector>

namespace omldump {

struct Fault {
  std::string where;
  std::string what;
};

class Faults {
 public:
  void add(std::string where, std::string what) { list_.push_back({std::move(where), std::move(what)}); }
  bool empty() const { return list_.empty(); }
  std::size_t size() const { return list_.size(); }
  const std::vector<Fault>& list() const { return list_; }

 private:
  std::vector<Fault> list_;
};

// printf-style text for the messages and the listing.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// "0x002a": code offsets and other positions as the listing shows them.
std::string hex(std::uint32_t value, int digits = 4);

// Where in the code: "code 0x002a".
std::string in_code(std::uint32_t offset);

}  // namespace omldump
