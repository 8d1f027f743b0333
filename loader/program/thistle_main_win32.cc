// thistle.exe: a windowed program without a window of its own. Unpacks the
// package it carries and starts the downloader; neither the command line nor
// the show state is read. Its progress lines reach whoever redirects its output.
#include <windows.h>

#include "loader/program/embedded_package.h"
#include "loader/unpack/run_loader.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return RunLoader(EmbeddedPackage());
}
