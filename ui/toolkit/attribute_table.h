// A kind's layout attributes as a table of name and setter, so each kind
// lists only what it understands and hands the rest to the kind it extends.
// Values that do not parse leave the attribute as it was (values.h).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace toolkit {

template <class Target>
struct AttributeSetter {
  std::string_view name;
  void (*apply)(Target& target, std::string_view value);
};

// Runs the setter for name; false when the table has none.
template <class Target, std::size_t N>
bool ApplyAttribute(const std::array<AttributeSetter<Target>, N>& table, Target& target,
                    std::string_view name, std::string_view value) {
  for (const auto& entry : table) {
    if (entry.name == name) {
      entry.apply(target, value);
      return true;
    }
  }
  return false;
}

}  // namespace toolkit
