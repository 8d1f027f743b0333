/* libstdc++'s std::random_device names arc4random, which glibc has only from
 * 2.36 on. A program that carries libstdc++ inside would then refuse to start
 * on an older desktop, even if it never asked for that source. This definition
 * is bound at link time instead: the kernel's getrandom, in glibc since 2.25.
 * Hidden, so a library built with it never lends it to the rest of a process. */

#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/random.h>

__attribute__((visibility("hidden"))) uint32_t arc4random(void) {
  uint32_t value;
  for (;;) {
    ssize_t got = getrandom(&value, sizeof value, 0);
    if (got == (ssize_t)sizeof value) return value;
    /* Interrupted before the pool was ready; anything else is a kernel without
     * getrandom (before 3.17), where no random number can be trusted. */
    if (got < 0 && errno != EINTR) abort();
  }
}
