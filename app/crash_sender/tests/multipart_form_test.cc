// The form's boundary must never occur inside a part, whatever the parts hold;
// header parameters must not be ended early by what a name carries.
#include "app/crash_sender/multipart_form.h"

#include <gtest/gtest.h>

namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

std::string BoundaryOf(const MultipartForm& form) {
  const std::string key = "boundary=";
  const std::size_t at = form.content_type.find(key);
  return at == std::string::npos ? std::string() : form.content_type.substr(at + key.size());
}

TEST(MultipartForm, TheBoundaryOccursOnlyBetweenParts) {
  const struct {
    const char* name;
    std::vector<FormPart> parts;
  } cases[] = {
      {"plain", {{"a", "1", "", ""}, {"f", "PK\x03\x04", "x.zip", "application/zip"}}},
      {"first candidate in a value",
       {{"a", "--bramble-form-boundary-0", "", ""}, {"b", "2", "", ""}}},
      {"several candidates in a file",
       {{"f", "bramble-form-boundary-0\r\nbramble-form-boundary-1bramble-form-boundary-2", "f.zip",
         "application/zip"}}},
      {"candidate in a file name", {{"f", "x", "bramble-form-boundary-0.zip", "application/zip"}}},
      {"no parts", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MultipartForm form = EncodeMultipartForm(c.parts);
    const std::string boundary = BoundaryOf(form);
    ASSERT_FALSE(boundary.empty()) << form.content_type;
    EXPECT_TRUE(form.content_type.starts_with("multipart/form-data; ")) << form.content_type;
    EXPECT_EQ(Count(form.body, boundary), c.parts.size() + 1);
    EXPECT_TRUE(form.body.ends_with("--" + boundary + "--\r\n"));
    for (const FormPart& part : c.parts)
      EXPECT_NE(form.body.find("\r\n\r\n" + part.value + "\r\n--" + boundary), std::string::npos)
          << part.name;
  }
}

TEST(MultipartForm, PartsKeepTheirHeadersAndOrder) {
  const MultipartForm form = EncodeMultipartForm(
      {{"md5", "abc", "", ""}, {"crashrpt", std::string("\0z", 2), "id.zip", "application/zip"}});
  const std::string boundary = BoundaryOf(form);
  EXPECT_EQ(form.body, "--" + boundary +
                           "\r\nContent-Disposition: form-data; name=\"md5\"\r\n\r\nabc\r\n--" +
                           boundary +
                           "\r\nContent-Disposition: form-data; name=\"crashrpt\"; "
                           "filename=\"id.zip\"\r\nContent-Type: application/zip\r\n\r\n" +
                           std::string("\0z", 2) + "\r\n--" + boundary + "--\r\n");
}

TEST(MultipartForm, QuotesAndLineBreaksInNamesCannotEndTheHeader) {
  const struct {
    const char* filename;
    const char* written;
  } cases[] = {{"a\"b.zip", "filename=\"a%22b.zip\""},
               {"a\r\nX-Evil: 1.zip", "filename=\"a%0D%0AX-Evil: 1.zip\""},
               {"报告.zip", "filename=\"报告.zip\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filename);
    const MultipartForm form = EncodeMultipartForm({{"f", "x", c.filename, "application/zip"}});
    EXPECT_NE(form.body.find(c.written), std::string::npos) << form.body;
    EXPECT_EQ(form.body.find("\r\nX-Evil"), std::string::npos);
  }
}

}  // namespace
