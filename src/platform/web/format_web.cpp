// Upper-casing and dates through the browser's own ICU: the web's side of format.h. The browser
// decodes the bytes as ICU does (each ill-formed sequence one U+FFFD) and applies the same casing
// and date rules, so both builds show the same texts.
#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "platform/format.h"

namespace platform {
namespace {

// Each returns a malloc'ed UTF-8 string. A language code the browser does not know falls back
// to the root rules, as ICU does.
EM_JS(char*, karvell_upper_js, (const char* text, int length, const char* lang), {
  var s = new TextDecoder('utf-8').decode(HEAPU8.subarray(text, text + length));
  var out;
  try {
    out = s.toLocaleUpperCase(UTF8ToString(lang) || undefined);
  } catch (e) {
    out = s.toUpperCase();
  }
  var size = lengthBytesUTF8(out) + 1;
  var p = _malloc(size);
  stringToUTF8(out, p, size);
  return p;
});

EM_JS(char*, karvell_date_js, (double ms, const char* lang, int long_time), {
  var options = {dateStyle: 'short', timeStyle: long_time ? 'medium' : 'short'};
  var f;
  try {
    f = new Intl.DateTimeFormat(UTF8ToString(lang) || undefined, options);
  } catch (e) {
    f = new Intl.DateTimeFormat(undefined, options);
  }
  var out = f.format(new Date(ms));
  var size = lengthBytesUTF8(out) + 1;
  var p = _malloc(size);
  stringToUTF8(out, p, size);
  return p;
});

std::string take(char* p) {
  std::unique_ptr<char, decltype(&std::free)> owned(p, &std::free);
  return std::string(p);
}

}  // namespace

std::string upper(std::string_view text, std::string_view lang) {
  return take(karvell_upper_js(text.data(), static_cast<int>(text.size()), std::string(lang).c_str()));
}

std::string date_time(std::chrono::system_clock::time_point when, std::string_view lang, TimeLength time_length) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  return plain_spaces(take(karvell_date_js(static_cast<double>(ms), std::string(lang).c_str(),
                                           time_length == TimeLength::Long ? 1 : 0)));
}

}  // namespace platform
