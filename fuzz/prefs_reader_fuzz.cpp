// The preference file's parser under libFuzzer. Whatever the text, parsing never throws or
// crashes; what it reads, written and parsed again, is the same set of values and no damage.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/prefs_format.h"

namespace pf = platform::prefs_format;

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "prefs reader fuzz: %s\n", what);
  std::abort();
}

bool same(const pf::Value& a, const pf::Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    return (std::isnan(*fa) && std::isnan(fb)) || std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pf::Parsed parsed = pf::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string written = pf::write(parsed.values);
  const pf::Parsed again = pf::parse(written);
  if (again.damaged) fail("a written file reads as damaged");
  if (again.values.size() != parsed.values.size()) fail("values lost or gained in a rewrite");
  for (const auto& [key, value] : parsed.values) {
    auto it = again.values.find(key);
    if (it == again.values.end() || !same(value, it->second)) fail("a value changed in a rewrite");
  }
  if (pf::write(again.values) != written) fail("a rewrite is not stable");
  return 0;
}
