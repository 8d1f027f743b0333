// Whether the unpacked programs can be loaded on this machine: every shipped
// ELF file (the downloader, its helpers, the libraries that travel with it)
// asks the system's dynamic loader for each library it needs, the way it
// will when started. A downloader started without one of them dies before its
// first line, unseen, since thistle discards its output.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct UnresolvedLibrary {
  std::string library;  // "libcrypto.so.3"
  std::string program;  // the shipped file that needs it, relative to the folder
  std::string why;      // the loader's words ("not found", "file too short")
};

// The first library one of the ELF files under folder cannot get, or nothing
// when all load (or no dynamic loader can be asked: the start then shows).
std::optional<UnresolvedLibrary> FirstUnresolvedLibrary(const std::filesystem::path& folder);
