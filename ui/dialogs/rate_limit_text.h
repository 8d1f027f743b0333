// Rate limits as the dialogs show and read them: the engine holds bytes per
// second (0 = unlimited), the user sees and types whole KB/s.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dialogs {

// Largest KB/s value whose bytes-per-second form still fits the engine's
// 32-bit signed limit.
inline constexpr std::int64_t kMaxLimitKb = 2147483647 / 1024;  // 2097151

// Reads a number the way the C runtime's atoi does: leading blanks (any the
// locale counts as such, the ideographic space included in a UTF-8 one), an
// optional sign, then decimal digits up to the first other character; no
// digits gives 0. Digits beyond the 64-bit range saturate instead of
// wrapping.
std::int64_t ReadKbNumber(std::string_view text);

// KB/s to bytes per second for the engine. A negative value means unlimited
// (0); a value too large for the engine becomes the largest that fits, so a
// typo never wraps into a tiny or negative limit.
int KbToBytesPerSecond(std::int64_t kb);

// The engine's limit as the field shows it: bytes / 1024, truncating toward
// zero, as a decimal number (unlimited shows "0").
std::string LimitToKbText(int bytesPerSecond);

}  // namespace dialogs
