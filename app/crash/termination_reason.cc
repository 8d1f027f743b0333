/*
 * Describes why std::terminate ran. With an exception in flight, it gives the demangled type name,
 * plus what() when the exception derives from std::exception; otherwise only the fixed sentence.
 */
#include "app/crash/termination_reason.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

std::string DescribeTermination() {
  std::string description = "std::terminate called";
  if (std::exception_ptr current = std::current_exception()) {
    const std::type_info* type = abi::__cxa_current_exception_type();
    std::string type_name = type ? type->name() : "unknown";
    int status = 0;
    // The demangled name is malloc'd, so it is freed; on failure the raw name is kept.
    if (char* readable = abi::__cxa_demangle(type_name.c_str(), nullptr, nullptr, &status)) {
      type_name = readable;
      std::free(readable);
    }
    description = "uncaught exception of type " + type_name;
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      description += ": ";
      description += error.what();
    } catch (...) {
    }
  }
  return description;
}
