#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "base/core/text.h"
#include "base/core/utf8_path.h"
#include "loader/unpack/program_libraries.h"

namespace {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsProgramFile(const fs::path& file) {
  const std::string extension = Lower(PathToUtf8(file.extension()));
  return extension == ".exe" || extension == ".dll";
}

// A PE file's bytes, read whole: the shipped programs are a few megabytes.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <typename T>
bool ReadAt(const std::string& bytes, std::size_t offset, T& value) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return true;
}

// The names of the DLLs a PE file imports; empty for a file that is no PE
// image or whose import table cannot be read (the start then shows).
std::vector<std::string> ImportedLibraries(const std::string& bytes) {
  std::vector<std::string> names;
  IMAGE_DOS_HEADER dos{};
  if (!ReadAt(bytes, 0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return names;
  const auto ntAt = static_cast<std::size_t>(dos.e_lfanew);
  DWORD signature = 0;
  IMAGE_FILE_HEADER header{};
  if (!ReadAt(bytes, ntAt, signature) || signature != IMAGE_NT_SIGNATURE ||
      !ReadAt(bytes, ntAt + sizeof signature, header)) {
    return names;
  }
  const std::size_t optionalAt = ntAt + sizeof signature + sizeof header;
  WORD magic = 0;
  if (!ReadAt(bytes, optionalAt, magic)) return names;
  IMAGE_DATA_DIRECTORY imports{};
  if (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
    IMAGE_OPTIONAL_HEADER64 optional{};
    if (!ReadAt(bytes, optionalAt, optional)) return names;
    imports = optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  } else if (magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
    IMAGE_OPTIONAL_HEADER32 optional{};
    if (!ReadAt(bytes, optionalAt, optional)) return names;
    imports = optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  } else {
    return names;
  }
  if (imports.VirtualAddress == 0) return names;
  std::vector<IMAGE_SECTION_HEADER> sections(header.NumberOfSections);
  const std::size_t sectionsAt = optionalAt + header.SizeOfOptionalHeader;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (!ReadAt(bytes, sectionsAt + i * sizeof(IMAGE_SECTION_HEADER), sections[i])) return names;
  }
  const auto fileOffset = [&](DWORD rva) -> std::size_t {
    for (const IMAGE_SECTION_HEADER& section : sections) {
      const DWORD size = std::max(section.Misc.VirtualSize, section.SizeOfRawData);
      if (rva >= section.VirtualAddress && rva - section.VirtualAddress < size) {
        return section.PointerToRawData + (rva - section.VirtualAddress);
      }
    }
    return bytes.size();
  };
  for (std::size_t at = fileOffset(imports.VirtualAddress);; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    IMAGE_IMPORT_DESCRIPTOR descriptor{};
    if (!ReadAt(bytes, at, descriptor) || descriptor.Name == 0) break;
    const std::size_t nameAt = fileOffset(descriptor.Name);
    if (nameAt >= bytes.size()) break;
    const std::size_t end = bytes.find('\0', nameAt);
    if (end == std::string::npos) break;
    names.push_back(bytes.substr(nameAt, end - nameAt));
  }
  return names;
}

// Windows resolves API-set names (api-ms-win-*) itself; they are no files.
bool IsApiSet(const std::string& lowerName) {
  return lowerName.rfind("api-ms-win-", 0) == 0 || lowerName.rfind("ext-ms-", 0) == 0;
}

bool SystemHas(const std::string& name) {
  // As data: the library is found where the loader would look, and none of
  // its code runs.
  const HMODULE module = ::LoadLibraryExW(
      Utf8ToWide(name).c_str(), nullptr,
      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
  if (module == nullptr) return false;
  ::FreeLibrary(module);
  return true;
}

}  // namespace

std::optional<UnresolvedLibrary> FirstUnresolvedLibrary(const fs::path& folder) {
  std::error_code error;
  std::vector<fs::path> programs;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error) && IsProgramFile(entry.path())) programs.push_back(entry.path());
  }
  std::sort(programs.begin(), programs.end());
  for (const fs::path& program : programs) {
    for (const std::string& name : ImportedLibraries(ReadAll(program))) {
      const std::string lower = Lower(name);
      if (IsApiSet(lower) || fs::exists(folder / PathFromUtf8(name), error)) continue;
      if (!SystemHas(name)) {
        return UnresolvedLibrary{name, PathToUtf8(program.filename()), "not found"};
      }
    }
  }
  return std::nullopt;
}
