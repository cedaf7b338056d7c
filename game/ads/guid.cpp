/*
 * Builds a random GUID text by drawing 16 bytes, fixing the version and variant bits and writing
 * the bytes as hex.
 */
#include "game/ads/guid.h"

#include <array>
#include <cstdint>
#include <random>

namespace game::ads {

std::string Guid::newText() {
  // One generator per thread, so concurrent calls share no state and need no lock.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  std::array<uint8_t, 16> bytes{};
  for (auto& b : bytes) b = static_cast<uint8_t>(generator());
  // Only the high four bits change: 0xA7 becomes 0x47.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0x0F];
  }
  return out;
}

}  // namespace game::ads
