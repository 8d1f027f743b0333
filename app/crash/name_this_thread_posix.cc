#include <pthread.h>

#include "app/crash/name_this_thread.h"

void NameThisThread(const char* name) {
  pthread_setname_np(pthread_self(), name);
}
