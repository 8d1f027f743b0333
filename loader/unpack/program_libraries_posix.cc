#include <elf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "loader/unpack/program_libraries.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ElfFile {
  fs::path path;
  std::string interpreter;  // PT_INTERP; empty for a library
};

// The file's ELF interpreter (empty when it has none), or nothing when the
// file is no 64-bit ELF file of this machine.
std::optional<std::string> ReadElf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  Elf64_Ehdr header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    return std::nullopt;
  if (header.e_type != ET_EXEC && header.e_type != ET_DYN) return std::nullopt;
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr program{};
    in.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof program));
    if (!in.read(reinterpret_cast<char*>(&program), sizeof program)) return std::nullopt;
    if (program.p_type != PT_INTERP || program.p_filesz == 0 || program.p_filesz > 4096) continue;
    std::string interpreter(program.p_filesz, '\0');
    in.seekg(static_cast<std::streamoff>(program.p_offset));
    if (!in.read(interpreter.data(), static_cast<std::streamsize>(interpreter.size())))
      return std::nullopt;
    interpreter.resize(std::strlen(interpreter.c_str()));
    return interpreter;
  }
  return std::string();
}

std::vector<ElfFile> ShippedElfFiles(const fs::path& folder) {
  std::vector<ElfFile> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (auto interpreter = ReadElf(it->path())) files.push_back({it->path(), *interpreter});
  }
  // Programs first, by name: the downloader's own needs are named before a
  // helper library's.
  std::sort(files.begin(), files.end(), [](const ElfFile& a, const ElfFile& b) {
    if (a.interpreter.empty() != b.interpreter.empty()) return !a.interpreter.empty();
    return a.path < b.path;
  });
  return files;
}

struct Traced {
  int status = -1;
  std::string text;  // standard output and error together
};

// What the dynamic loader says of file when asked only to list what it loads
// (what ldd does): nothing of the file runs.
std::optional<Traced> Trace(const std::string& interpreter, const fs::path& file) {
  int channel[2];
  if (::pipe2(channel, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, channel[1], STDERR_FILENO);
  std::vector<std::string> environment = {"LD_TRACE_LOADED_OBJECTS=1"};
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (std::strncmp(*entry, "LD_TRACE_LOADED_OBJECTS=", 24) != 0) environment.emplace_back(*entry);
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = interpreter;
  std::string target = file.string();
  char* argv[] = {program.data(), target.data(), nullptr};
  pid_t child = -1;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(channel[1]);
  if (spawned != 0) {
    ::close(channel[0]);
    return std::nullopt;
  }
  Traced traced;
  char piece[4096];
  ssize_t got;
  while ((got = ::read(channel[0], piece, sizeof piece)) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    traced.text.append(piece, static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  traced.status = status;
  return traced;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  const auto last = text.find_last_not_of(" \t\r");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The first library the loader's words name as missing or broken.
std::optional<UnresolvedLibrary> Unresolved(const Traced& traced) {
  std::size_t start = 0;
  while (start < traced.text.size()) {
    std::size_t end = traced.text.find('\n', start);
    if (end == std::string::npos) end = traced.text.size();
    const std::string line = traced.text.substr(start, end - start);
    start = end + 1;
    // "\tlibcrypto.so.3 => not found"
    if (const auto arrow = line.find(" => not found"); arrow != std::string::npos)
      return UnresolvedLibrary{Trimmed(line.substr(0, arrow)), {}, "not found"};
    // "<file>: error while loading shared libraries: <library>: <why>"
    constexpr char kError[] = "error while loading shared libraries: ";
    if (const auto at = line.find(kError); at != std::string::npos) {
      const std::string rest = line.substr(at + sizeof kError - 1);
      const auto colon = rest.find(": ");
      std::string library = Trimmed(rest.substr(0, colon));
      library = fs::path(library).filename().string();
      return UnresolvedLibrary{
          library, {}, colon == std::string::npos ? "" : rest.substr(colon + 2)};
    }
  }
  const bool clean = WIFEXITED(traced.status) && WEXITSTATUS(traced.status) == 0;
  if (clean) return std::nullopt;
  return UnresolvedLibrary{{}, {}, Trimmed(traced.text.substr(0, traced.text.find('\n')))};
}

}  // namespace

std::optional<UnresolvedLibrary> FirstUnresolvedLibrary(const fs::path& folder) {
  const std::vector<ElfFile> files = ShippedElfFiles(folder);
  // Libraries have no interpreter of their own; the programs' one reads them.
  std::string interpreter;
  for (const auto& file : files)
    if (!file.interpreter.empty()) {
      interpreter = file.interpreter;
      break;
    }
  if (interpreter.empty()) return std::nullopt;
  for (const auto& file : files) {
    const auto traced = Trace(file.interpreter.empty() ? interpreter : file.interpreter, file.path);
    if (!traced) continue;
    if (auto unresolved = Unresolved(*traced)) {
      unresolved->program = file.path.lexically_relative(folder).string();
      if (unresolved->library.empty()) unresolved->library = unresolved->program;
      return unresolved;
    }
  }
  return std::nullopt;
}
