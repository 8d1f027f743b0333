// Starting programs and opening files the way the desktop does.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Starts program with the given arguments in workingFolder, detached: in a new
// session, not a child we wait for, standard streams on /dev/null. True once the
// program has been executed (a missing or non-executable program gives false and,
// when error is given, the reason).
bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& workingFolder, std::string* error = nullptr);

// Hands a file or address to the desktop's default handler (xdg-open), detached.
// The target is passed as one argument, never through a shell.
bool OpenWithDefaultHandler(const std::string& target, std::string* error = nullptr);

// Marks every descriptor from first upwards close-on-exec, so that a program
// started next inherits none of them (listening sockets above all). Safe in a
// forked child and in a signal handler: it allocates nothing. Every start of
// another program goes through it.
void CloseDescriptorsOnExec(int first = 3);

// True when path names a regular file that this user may execute.
bool IsExecutableFile(const std::filesystem::path& path);
