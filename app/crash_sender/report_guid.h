// A crash report's id. Receivers for the crash reporter file a report under its
// GUID (8-4-4-4-12 hex digits, 36 characters) and refuse any other id, so that is
// the form every id takes, also as the report's folder and archive name.
#pragma once

#include <string>
#include <string_view>

// A fresh random (version 4) GUID in lower case, e.g.
// "374db652-d268-4b0b-94dc-c014150c8cfe".
std::string NewReportGuid();

// Whether text has the GUID form a receiver takes (either case of hex digit).
bool IsReportGuid(std::string_view text);
