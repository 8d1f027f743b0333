// A fresh temporary folder per test, removed afterwards, and waiting on a
// condition with a deadline instead of fixed sleeps.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

namespace testing_support {

// create_directory reports whether it made the folder, so a name another test
// took first is simply passed over: the same guarantee as mkdtemp, on every platform.
inline std::filesystem::path MakeTempFolder(const std::string& tag = "t") {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937_64 random(seed());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "bramble-" + tag + "-";
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    std::error_code error;
    if (std::filesystem::create_directory(base / name, error)) return base / name;
    if (error) throw std::runtime_error("cannot create a folder in " + base.string());
  }
  throw std::runtime_error("no free temporary folder name in " + base.string());
}

// Restores write bits so that read-only leftovers of a test can be removed.
inline void RemoveTree(const std::filesystem::path& root) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(root, ec))) return;
  for (auto it = std::filesystem::recursive_directory_iterator(
           root, std::filesystem::directory_options::skip_permission_denied, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_symlink(ec)) continue;
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(root, ec);
}

class SandboxTest : public ::testing::Test {
 protected:
  void SetUp() override { sandbox_ = MakeTempFolder(); }
  void TearDown() override { RemoveTree(sandbox_); }
  const std::filesystem::path& Sandbox() const { return sandbox_; }

 private:
  std::filesystem::path sandbox_;
};

// Polls predicate until it holds or the deadline passes; returns its last value.
inline bool WaitFor(const std::function<bool()>& predicate, std::chrono::milliseconds deadline,
                    std::chrono::milliseconds step = std::chrono::milliseconds(50)) {
  auto end = std::chrono::steady_clock::now() + deadline;
  while (true) {
    if (predicate()) return true;
    if (std::chrono::steady_clock::now() >= end) return predicate();
    std::this_thread::sleep_for(step);
  }
}

inline std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace testing_support
