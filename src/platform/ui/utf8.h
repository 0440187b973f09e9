// UTF-8 helpers for text that is edited or measured by code point (typed Cyrillic, caret moves).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::utf8 {

// Number of code points; every byte of a malformed sequence counts as one.
size_t length(std::string_view s);
// Byte offset of code point `index` (clamped to the end).
size_t offset_of(std::string_view s, size_t index);
// Byte length of the sequence starting at `pos` (1 for a malformed byte).
size_t sequence_length(std::string_view s, size_t pos);
// Decodes the code point at `pos`; U+FFFD for a malformed sequence.
char32_t decode(std::string_view s, size_t pos);
// Appends `cp` encoded as UTF-8.
void append(std::string& out, char32_t cp);
// Drops malformed sequences and control characters (tabs and line feeds too unless `keep_newlines`),
// so typed text can never carry bytes that break rendering or saved names.
std::string sanitize(std::string_view s, bool keep_newlines = false);
// The first `count` code points.
std::string_view prefix(std::string_view s, size_t count);

}  // namespace platform::utf8
