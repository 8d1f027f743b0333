// What a report says when std::terminate ends the program.
#pragma once

#include <string>

// Called from a terminate handler: names the type of the exception in flight
// (demangled) and its what(), or says that nothing was thrown.
std::string DescribeTermination();
