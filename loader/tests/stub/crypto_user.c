/* A shipped program of the test package that needs libcrypto, as bramble
 * does: thistle must find out before it starts anything that it cannot load. */
#include <openssl/crypto.h>

int main(void) {
  return OpenSSL_version_num() == 0;
}
