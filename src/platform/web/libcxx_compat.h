// Included first into every file of the web build. Emscripten 3.1.6 brings libc++ 13, which
// lacks three C++20 pieces the game uses: std::bit_cast and the floating-point to_chars and
// from_chars. They are filled in here with the same results, so the code stays the desktop's.
#pragma once

#include <version>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

namespace karvell_compat {

// The shortest form that reads back as the same value, as to_chars without a format gives it.
template <class T>
to_chars_result to_chars_shortest(char* first, char* last, T value, int max_digits) {
  char buffer[64];
  int n = 0;
  if (isnan(value)) n = snprintf(buffer, sizeof buffer, "%s", signbit(value) ? "-nan" : "nan");
  else if (isinf(value)) n = snprintf(buffer, sizeof buffer, "%s", value < 0 ? "-inf" : "inf");
  else
    for (int digits = 1; digits <= max_digits; ++digits) {
      n = snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
      T back = is_same_v<T, float> ? static_cast<T>(strtof(buffer, nullptr)) : static_cast<T>(strtod(buffer, nullptr));
      if (back == value) break;
    }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  for (int i = 0; i < n; ++i) first[i] = buffer[i];
  return {first + n, errc{}};
}

// from_chars' general format: no leading space or '+', no hexadecimal form.
template <class T>
from_chars_result from_chars_general(const char* first, const char* last, T& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || !(isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' ||
                     *p == 'N'))
    return {first, errc::invalid_argument};
  string text(first, last);
  // "0x1" is a zero followed by other text, not a hexadecimal number.
  const size_t zero = static_cast<size_t>(p - first);
  if (text.size() > zero + 1 && text[zero] == '0' && (text[zero + 1] == 'x' || text[zero + 1] == 'X'))
    text.resize(zero + 1);
  errno = 0;
  char* end = nullptr;
  const double parsed = is_same_v<T, float> ? strtof(text.c_str(), &end) : strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = static_cast<T>(parsed);
  return {stop, errc{}};
}

}  // namespace karvell_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
  return karvell_compat::to_chars_shortest(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return karvell_compat::to_chars_shortest(first, last, value, 17);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return karvell_compat::from_chars_general(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return karvell_compat::from_chars_general(first, last, value);
}

}  // namespace std

#endif
