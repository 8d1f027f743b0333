#include "app/crash_sender/report_guid.h"

#include <array>
#include <cstdint>
#include <random>

namespace {

constexpr std::array<std::size_t, 4> kDashes = {8, 13, 18, 23};
constexpr std::size_t kGuidLength = 36;

bool IsDash(std::size_t at) {
  for (std::size_t dash : kDashes)
    if (dash == at) return true;
  return false;
}

}  // namespace

std::string NewReportGuid() {
  // random_device reads the kernel's generator: two senders started in the same
  // second (two crashed runs) still get different ids.
  std::random_device source;
  std::array<std::uint8_t, 16> bytes{};
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(source() & 0xFFu);
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0Fu) | 0x40u);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3Fu) | 0x80u);  // RFC 4122 variant

  static constexpr char kHex[] = "0123456789abcdef";
  std::string guid;
  guid.reserve(kGuidLength);
  for (std::uint8_t byte : bytes) {
    if (IsDash(guid.size())) guid.push_back('-');
    guid.push_back(kHex[byte >> 4]);
    guid.push_back(kHex[byte & 0x0Fu]);
  }
  return guid;
}

bool IsReportGuid(std::string_view text) {
  if (text.size() != kGuidLength) return false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (IsDash(at) ? c != '-'
                   : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
      return false;
  }
  return true;
}
