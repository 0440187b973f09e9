// Upper-casing and dates through ICU: the desktop's side of the culture formatting in format.h.
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

#include "platform/format.h"

namespace platform {
namespace {

icu::Locale locale_of(std::string_view lang) { return icu::Locale(std::string(lang).c_str()); }

}  // namespace

std::string upper(std::string_view text, std::string_view lang) {
  auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  s.toUpper(locale_of(lang));
  std::string out;
  s.toUTF8String(out);
  return out;
}

std::string date_time(std::chrono::system_clock::time_point when, std::string_view lang, TimeLength time_length) {
  // ICU's medium time is the common "long time": seconds but no zone name.
  auto time_style = time_length == TimeLength::Long ? icu::DateFormat::kMedium : icu::DateFormat::kShort;
  std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort, time_style, locale_of(lang)));
  if (!format) return {};
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  icu::UnicodeString text;
  format->format(static_cast<UDate>(ms), text);
  std::string out;
  text.toUTF8String(out);
  return plain_spaces(std::move(out));
}

}  // namespace platform
