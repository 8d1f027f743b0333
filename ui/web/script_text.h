// The texts a page hands to jsToNative as the owner gets them: valid UTF-8 (a
// malformed sequence becomes U+FFFD) of at most kMaxScriptCharacters
// characters, so a page cannot make the window hold unbounded text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace web_bridge {

inline constexpr std::size_t kMaxScriptCharacters = 16383;

std::string ScriptText(std::string_view text);

}  // namespace web_bridge
