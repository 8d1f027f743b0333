// The socket a later start uses to reach the holder of a folder: where it is,
// and what the two sides say.
#pragma once

#include <sys/un.h>

#include <filesystem>
#include <optional>

namespace single_instance {

inline constexpr char kSocketName[] = "bramble.sock";
inline constexpr char kPresentRequest[] = "present\n";
inline constexpr char kPresentAnswer[] = "ok\n";

// The socket address in folder. A folder too long for sun_path is reached
// through an open descriptor of it under /proc/self/fd; *folderFd keeps that
// open (-1 otherwise) and is the caller's to close.
std::optional<sockaddr_un> AddressOf(const std::filesystem::path& folder, int* folderFd);

void CloseIfOpen(int fd);

// Waits up to milliseconds for fd to become readable.
bool WaitReadable(int fd, int milliseconds);

}  // namespace single_instance
