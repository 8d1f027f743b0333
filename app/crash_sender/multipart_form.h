// A multipart/form-data body built in memory, the same bytes whichever HTTP
// client carries it: the crash upload's form on every platform.
#pragma once

#include <string>
#include <vector>

struct FormPart {
  std::string name;
  std::string value;         // the field's text or the file's raw bytes
  std::string filename;      // empty for a plain field
  std::string content_type;  // a file's type; empty for a plain field
};

struct MultipartForm {
  std::string content_type;  // "multipart/form-data; boundary=..."
  std::string body;
};

// The parts in order. The boundary is chosen so that it occurs in no part:
// a report's archive is arbitrary bytes and must never end a part early.
MultipartForm EncodeMultipartForm(const std::vector<FormPart>& parts);
