// Tests that need a file system of their own (a small tmpfs standing in for a
// full disk) mount it in a mount namespace private to the test program, so
// nothing they mount is seen by the machine or outlives them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace testing_support {

// Call first thing in main, while the program has one thread: moves the
// program into a mount namespace of its own (needs root; false otherwise).
bool EnterPrivateMountNamespace();
// Whether EnterPrivateMountNamespace succeeded.
bool PrivateMountsAvailable();

// A tmpfs of the given size mounted on a fresh folder; unmounted when it goes.
// moreOptions are added to the mount's options ("nr_inodes=64" makes a file
// system that runs out of files long before it runs out of bytes).
class TmpfsMount {
 public:
  TmpfsMount(const std::filesystem::path& at, std::uint64_t bytes,
             const std::string& moreOptions = "");
  ~TmpfsMount();
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;
  bool Mounted() const { return mounted_; }
  const std::string& Error() const { return error_; }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
  std::string error_;
};

}  // namespace testing_support
