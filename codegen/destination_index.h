#pragma once
// The entries of a fixup table by destination: for every destination a
// chain of the entries that wait for it, so that placing a label or
// threading a jump visits those entries and no others. Destinations are
// pending labels and positions alike, found through a small open-addressing
// table; the chains run through a list of entry numbers.
#include <cstdint>
#include <vector>

namespace codegen {

class DestinationIndex {
 public:
  static constexpr std::int32_t none = -1;

  void clear();
  // Puts the entry on the destination's chain.
  void add(std::int32_t destination, std::int32_t entry);
  // Takes the destination's whole chain off the index and gives its first
  // entry (none when no entry waits); the others follow through next().
  std::int32_t take(std::int32_t destination);
  std::int32_t first(std::int32_t destination) const;
  std::int32_t next(std::int32_t entry) const { return next_[static_cast<std::size_t>(entry)]; }
  // Takes one entry off the destination's chain.
  void remove(std::int32_t destination, std::int32_t entry);

 private:
  struct Slot {
    bool used = false;
    std::int32_t destination = 0;
    std::int32_t first = none;
  };
  // The slot of the destination, or the empty slot where it would go.
  std::size_t slot_of(std::int32_t destination) const;
  void grow();

  std::vector<Slot> slots_;  // a power of two in size, at most half used
  std::size_t used_ = 0;
  std::vector<std::int32_t> next_;  // by entry number
};

}  // namespace codegen
