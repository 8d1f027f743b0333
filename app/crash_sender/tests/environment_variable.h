// Setting this process's environment for a test, as the C library's getenv
// then reads it.
#pragma once

// Sets name to value; a null value removes it.
void SetTestEnvironment(const char* name, const char* value);
