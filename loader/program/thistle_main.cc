// thistle: the file the user receives. Unpacks the package it carries and
// starts the downloader; no window, no arguments read.
#include "embedded_package.h"
#include "run_loader.h"

int main() {
  return RunLoader(EmbeddedPackage());
}
