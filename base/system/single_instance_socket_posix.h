// The socket a later start uses to reach the holder of a folder: where it is,
// and what the two sides say.
#pragma once

#include <sys/un.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace single_instance {

inline constexpr char kSocketName[] = "bramble.sock";
inline constexpr char kPresentAnswer[] = "ok\n";
// A request is one line: "present\n", or "present <token>\n" with the
// activation token of the start that asks.
inline constexpr std::string_view kPresentWord = "present";
inline constexpr std::size_t kMostTokenBytes = 512;
inline constexpr std::size_t kMostRequestBytes = kPresentWord.size() + 1 + kMostTokenBytes + 1;

std::string PresentRequestLine(std::string_view activationToken);
// The token of a whole request line ("" for none), or nothing when the line
// is no request.
std::optional<std::string> ReadPresentRequestLine(std::string_view line);

// The socket address in folder. A folder too long for sun_path is reached
// through an open descriptor of it under /proc/self/fd; *folderFd keeps that
// open (-1 otherwise) and is the caller's to close.
std::optional<sockaddr_un> AddressOf(const std::filesystem::path& folder, int* folderFd);

void CloseIfOpen(int fd);

// Waits up to milliseconds for fd to become readable.
bool WaitReadable(int fd, int milliseconds);

}  // namespace single_instance
