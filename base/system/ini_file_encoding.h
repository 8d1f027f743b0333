// The encodings a publisher's INI file comes in: UTF-8, or GBK as a Chinese
// edition of Windows saves it (code page 936). A file that is valid UTF-8 is
// UTF-8; any other is GBK. The file as a whole decides: short GBK text can pass
// for UTF-8 by chance ("一" is the bytes of Cyrillic "һ"), a whole file hardly.
#pragma once

#include <string>
#include <string_view>

// Whether bytes are UTF-8 throughout.
bool IsValidUtf8(std::string_view bytes);

// GBK bytes as UTF-8; a byte sequence that is no GBK becomes U+FFFD. The
// platform's converter does the work (iconv here, code page 936 on Windows).
std::string GbkToUtf8(std::string_view bytes);

// The file's text as UTF-8, whichever of the two encodings it was saved in.
std::string IniTextToUtf8(std::string_view bytes);
