// The package is the program's resource of type "ZIP", id 129 (thistle.rc),
// read in place from the loaded image.
#include <windows.h>

#include "loader/program/embedded_package.h"

namespace {

constexpr WORD kPackageResource = 129;

}  // namespace

std::span<const std::uint8_t> EmbeddedPackage() {
  HMODULE self = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(kPackageResource), L"ZIP");
  if (found == nullptr) return {};
  const DWORD size = SizeofResource(self, found);
  HGLOBAL loaded = LoadResource(self, found);
  if (size == 0 || loaded == nullptr) return {};
  const void* bytes = LockResource(loaded);
  if (bytes == nullptr) return {};
  return {static_cast<const std::uint8_t*>(bytes), size};
}
