// bramble's whole run, from the one-per-folder check to the last teardown
// step. The platform's entry point calls it with what the window toolkit may
// take from the command line (nothing on Windows).
#pragma once

int BrambleMain(int* argc, char*** argv);
