// The INI files of the package and the programs (install.ini, union.db, dl.ini,
// the crash sender's language file), all read and written by one set of rules:
// section and key names compare case-insensitively, values are trimmed, lines
// without '=' (notes such as "#..." or blank lines) are passed over, and a write
// updates or adds one key while keeping every other line of the file as it was.
// Files are UTF-8 text, or GBK where a publisher saved them so (a file that is
// no UTF-8 is read as GBK, see ini_file_encoding.h; a write leaves the bytes of
// every other line as they were); CR LF and LF line ends are both read, and a
// written file keeps the line end style it had (CR LF for a new file).
//
// On Windows the system's profile functions apply those rules, and the file's
// encoding is theirs: a file that is no UTF-8 is in the ANSI code page (GBK on
// a Chinese system), a file with the UTF-16 mark is UTF-16, and a new file is
// written in the ANSI code page. A UTF-8 file reads and writes as above. One
// pair of quotes around a value is taken away there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Section, key and value are UTF-8 text.

// The value of key in section, or fallback when the file, section or key is
// missing. Bytes of the file that are neither UTF-8 nor GBK come back as U+FFFD.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, const std::filesystem::path& file);

// Whether value, once written, reads back exactly: no line break, and no blank
// at either end that the reader would trim, in any locale (an ideographic
// space is blank in a UTF-8 locale and not in "C"). On Windows also no quotes
// around it, and only characters the ANSI code page holds.
bool ProfileValueReadsBack(std::string_view value);

// Sets key in section to value, adding the section and key when missing. The file
// is replaced atomically (written beside it, then renamed). False when it cannot
// be written.
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file);
