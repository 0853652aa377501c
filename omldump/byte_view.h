#pragma once
// Little-endian numbers read from a byte range that may be cut short or
// damaged anywhere: every read says whether the bytes were there, and no
// position, however large, reads outside the range.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace omldump {

class ByteView {
 public:
  ByteView() = default;
  explicit ByteView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t size() const { return bytes_.size(); }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

  // True when count bytes from position lie inside the range.
  bool has(std::size_t position, std::size_t count) const {
    return position <= bytes_.size() && count <= bytes_.size() - position;
  }

  std::optional<std::uint8_t> byte(std::size_t position) const {
    if (!has(position, 1)) return std::nullopt;
    return bytes_[position];
  }
  std::optional<std::uint16_t> word(std::size_t position) const {
    if (!has(position, 2)) return std::nullopt;
    return static_cast<std::uint16_t>(bytes_[position] | bytes_[position + 1] << 8);
  }
  std::optional<std::uint32_t> long_word(std::size_t position) const {
    if (!has(position, 4)) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes_[position + i]) << (8 * i);
    return value;
  }

  // The bytes from position on, at most count of them; empty outside.
  std::span<const std::uint8_t> slice(std::size_t position, std::size_t count) const {
    if (position >= bytes_.size()) return {};
    return bytes_.subspan(position, std::min(count, bytes_.size() - position));
  }
  std::string_view text(std::size_t position, std::size_t count) const {
    std::span<const std::uint8_t> part = slice(position, count);
    return {reinterpret_cast<const char*>(part.data()), part.size()};
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace omldump
