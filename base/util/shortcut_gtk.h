// How the launcher file of shortcut.h writes its values.
#pragma once

#include <string>
#include <string_view>

// One argument of an Exec key, quoted so that no character keeps a special
// meaning ('"', '`', '$' and '\' escaped, '%' doubled).
std::string QuoteExecArgument(std::string_view argument);
// A value as a desktop-entry string: '\' becomes "\\", line ends "\n" and "\r",
// tabs "\t", and a leading blank "\s".
std::string EscapeDesktopString(std::string_view value);
