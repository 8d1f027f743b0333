// thistle: the file the user receives. Unpacks the package it carries and
// starts the downloader; no window, no arguments read.
#include "loader/program/embedded_package.h"
#include "loader/unpack/run_loader.h"

int main() {
  return RunLoader(EmbeddedPackage());
}
