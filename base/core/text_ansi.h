// The platform's half of the ANSI conversions in text.h.
#pragma once

#include <string>

// Converts well-formed UTF-8 to the ANSI code page; a character the code page
// lacks becomes one '?', and nothing else of the input is dropped.
std::string Utf8ToAnsiCodePage(const std::string& utf8);
