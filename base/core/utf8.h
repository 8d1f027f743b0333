// UTF-8 one code point at a time: the one text encoding between the modules.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct DecodedCodePoint {
  char32_t value = kReplacementCharacter;
  // Bytes taken: the whole sequence, or 1 when the bytes at the position are
  // no well-formed character (so every stray byte is replaced on its own).
  std::size_t length = 1;
  bool valid = false;
};

// The character starting at text[at] (at < text.size()). Overlong forms,
// encoded surrogates and values past U+10FFFF are not well formed.
DecodedCodePoint DecodeUtf8(std::string_view text, std::size_t at);

// Appends the character's UTF-8 bytes; a surrogate or a value past U+10FFFF
// has none and appends '?' instead.
void AppendUtf8(std::string& out, char32_t value);

// text with every byte that is no part of a well-formed character replaced
// by U+FFFD.
std::string RepairUtf8(std::string_view text);
