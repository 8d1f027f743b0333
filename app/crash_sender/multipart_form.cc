#include "app/crash_sender/multipart_form.h"

namespace {

constexpr char kBoundaryStem[] = "bramble-form-boundary-";

bool OccursIn(const std::vector<FormPart>& parts, const std::string& text) {
  for (const FormPart& part : parts)
    for (const std::string* field : {&part.name, &part.value, &part.filename, &part.content_type})
      if (field->find(text) != std::string::npos) return true;
  return false;
}

// A quoted header parameter as browsers write it: a quote or a line break
// inside would end the header, so they travel percent-encoded.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"')
      quoted += "%22";
    else if (c == '\r')
      quoted += "%0D";
    else if (c == '\n')
      quoted += "%0A";
    else
      quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace

MultipartForm EncodeMultipartForm(const std::vector<FormPart>& parts) {
  // Candidates grow no shorter and differ in their number, so one that occurs
  // nowhere is always found.
  std::string boundary;
  for (unsigned long n = 0;; ++n) {
    boundary = kBoundaryStem + std::to_string(n);
    if (!OccursIn(parts, boundary)) break;
  }

  MultipartForm form;
  form.content_type = "multipart/form-data; boundary=" + boundary;
  for (const FormPart& part : parts) {
    form.body += "--" + boundary + "\r\n";
    form.body += "Content-Disposition: form-data; name=" + Quoted(part.name);
    if (!part.filename.empty()) form.body += "; filename=" + Quoted(part.filename);
    form.body += "\r\n";
    if (!part.content_type.empty()) form.body += "Content-Type: " + part.content_type + "\r\n";
    form.body += "\r\n";
    form.body += part.value;
    form.body += "\r\n";
  }
  form.body += "--" + boundary + "--\r\n";
  return form;
}
