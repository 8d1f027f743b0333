// The layout reader on arbitrary XML: layouts come from the skin archive on
// disk. Whatever parses must also place and hit-test without harm.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/toolkit/layout_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view xml(reinterpret_cast<const char*>(data), size);
  auto parsed = toolkit::LayoutDocument::Parse(xml);
  if (!parsed) return 0;
  toolkit::LayoutDocument& document = **parsed;
  document.Place(toolkit::Size{800, 600});
  for (int y = 0; y < 600; y += 97)
    for (int x = 0; x < 800; x += 131) (void)document.IsDragPoint(x, y);
  (void)document.FindControl("_WEB_");
  return 0;
}
