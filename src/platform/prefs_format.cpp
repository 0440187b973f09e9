/*
 * Converts the typed preference map to JSON text and back, keeping no state between calls. Reading
 * judges the entries one by one: a bad entry only sets the damaged flag and the rest are still
 * returned, while a wrong outer shape returns no values. Both directions rely on the same entry
 * shape, an object whose single member is named after the kind, and the float helpers carry values
 * that JSON numbers cannot.
 */
#include "platform/prefs_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

#include <nlohmann/json.hpp>

namespace platform::prefs_format {

namespace {

using nlohmann::json;
constexpr int kFormat = 1;

json float_to_json(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  // The float's shortest decimal form, so the file says 0.7 rather than 0.699999988079071;
  // it reads back as the same float.
  char buffer[32];
  // The shortest form of a float fits easily in 32 characters. No terminator is written, so the
  // end pointer is what bounds the text for reading back.
  auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
  double d = 0.0;
  std::from_chars(buffer, end, d);
  return d;
}

bool float_from_json(const json& j, float& out) {
  if (j.is_number()) {
    const double d = j.get<double>();
    // A number past the float's range is no value this program wrote.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
  }
  if (!j.is_string()) return false;
  const auto& s = j.get_ref<const std::string&>();
  if (s == "nan") out = std::numeric_limits<float>::quiet_NaN();
  else if (s == "inf") out = std::numeric_limits<float>::infinity();
  else if (s == "-inf") out = -std::numeric_limits<float>::infinity();
  else return false;
  return true;
}

// Integers past int64 arrive as unsigned, and read as int64 they would wrap.
bool fits_int(const json& v) {
  // A non-negative number in the text is held as unsigned: 3000000000 is compared here with
  // 2147483647 and refused. The signed test below is left for negative numbers.
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
  return v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
         v.get<int64_t>() <= std::numeric_limits<int>::max();
}

}  // namespace

Parsed parse(std::string_view text) {
  Parsed out;
  try {
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    const json* values = nullptr;
    // A higher format number is accepted too, as long as the outer shape matches.
    if (root.is_object() && root.contains("format") && root["format"].is_number_integer() &&
        root["format"].get<int64_t>() >= 1 && root.contains("values") && root["values"].is_object())
      values = &root["values"];
    if (!values) {
      out.damaged = true;
      return out;
    }
    for (const auto& [key, entry] : values->items()) {
      // Two members, as in {"int": 5, "float": 0.5}, would leave the kind ambiguous, so the entry
      // is dropped and reading goes on with the next key.
      if (!entry.is_object() || entry.size() != 1) {
        out.damaged = true;
        continue;
      }
      auto first = entry.begin();
      const std::string& kind = first.key();
      const json& v = first.value();
      float f = 0.0f;
      if (kind == "int" && fits_int(v))
        out.values[key] = static_cast<int>(v.get<int64_t>());
      else if (kind == "float" && float_from_json(v, f))
        out.values[key] = f;
      else if (kind == "string" && v.is_string())
        out.values[key] = v.get<std::string>();
      else
        out.damaged = true;
    }
  } catch (const std::exception&) {
    // Entries stored before the exception stay in the result.
    out.damaged = true;
  }
  return out;
}

std::string write(const Values& values) {
  json entries = json::object();
  for (const auto& [key, value] : values) {
    if (auto* i = std::get_if<int>(&value)) entries[key] = {{"int", *i}};
    else if (auto* f = std::get_if<float>(&value)) entries[key] = {{"float", float_to_json(*f)}};
    else entries[key] = {{"string", std::get<std::string>(value)}};
  }
  json root = {{"format", kFormat}, {"values", std::move(entries)}};
  // Text that is not valid UTF-8 is written with replacement characters rather than failing.
  return root.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

}  // namespace platform::prefs_format
