// What the POSIX sides of starting programs share (the detached start here,
// the crash handler's start of the sender).
#pragma once

// Marks every descriptor from first upwards close-on-exec, so that a program
// started next inherits none of them (listening sockets above all). Safe in a
// forked child and in a signal handler: it allocates nothing. Every start of
// another program goes through it.
void CloseDescriptorsOnExec(int first = 3);
