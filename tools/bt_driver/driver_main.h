// The driver itself, behind the platform's entry point, which hands it the
// command line as UTF-8 (the program's name first).
#pragma once

#include <string>
#include <vector>

int RunBtDriver(const std::vector<std::string>& arguments);
