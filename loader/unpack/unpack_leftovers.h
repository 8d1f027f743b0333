// Temporary files of unpacks that never finished. Each file is unpacked to a
// hidden ".unpacking-*" name beside its place and renamed over it once
// complete; a thistle killed meanwhile leaves that file behind, and a later
// start removes it, unless another thistle is still unpacking in the folder.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/core/native_handle.h"

// The name prefix of an unpack's temporary files (base/archive's PendingFile).
inline constexpr char kUnpackingPrefix[] = ".unpacking-";

// Held for a whole run of thistle in its unpack folder, shared with other
// runs there; only a run that finds none besides itself clears leftovers.
// Platform side: unpack_leftovers_posix.cc.
class UnpackRun {
 public:
  // Joins the folder's runs. When this is the only one, removes the
  // ".unpacking-*" files in the given folders (not below them), each with a
  // line on out.
  static std::unique_ptr<UnpackRun> Begin(const std::filesystem::path& folder,
                                          const std::vector<std::filesystem::path>& places,
                                          std::FILE* out);
  ~UnpackRun();
  UnpackRun(const UnpackRun&) = delete;
  UnpackRun& operator=(const UnpackRun&) = delete;
  // Whether this run found itself alone and cleared the leftovers.
  bool Cleared() const { return cleared_; }

 private:
  UnpackRun(NativeHandle handle, bool cleared) : handle_(handle), cleared_(cleared) {}
  NativeHandle handle_;
  bool cleared_;
};

// Removes the leftovers in folder (not below it); the number removed.
int RemoveUnpackLeftovers(const std::filesystem::path& folder, std::FILE* out);
