// The preference file's text, apart from where it is kept: parsing (which keeps every readable
// value of a damaged file) and writing.
//
// Format 1:
//   {"format": 1, "values": {"<key>": {"int": 5} | {"float": 0.5} | {"string": "text"}, ...}}
// A float that is not finite is stored as the string "nan", "inf" or "-inf", which JSON numbers
// cannot carry.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform::prefs_format {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

struct Parsed {
  Values values;         // every entry that could be read
  bool damaged = false;  // something else was there: not the file's shape, or an entry of none
};

// Never throws.
Parsed parse(std::string_view text);
// What parse reads back as `values` (text that is not valid UTF-8 gets replacement characters).
std::string write(const Values& values);

}  // namespace platform::prefs_format
