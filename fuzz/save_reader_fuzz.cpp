// The save reader under libFuzzer. Built twice: as is, the input is a whole file; with
// KARVELL_FUZZ_SEAL the header and checksum are made right first, so the mutations reach the
// record's fields instead of stopping at the checksum.
//
// Checked for every input that reads: the record written again is the file itself (up to its
// checksum), and bringing it into range is final (a second pass changes nothing) and leaves a
// record that writes and reads back to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "persistence/save_checks.h"
#include "persistence/save_format.h"

namespace fmt = karvell::save_format;
using karvell::SaveLimits;

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "save reader fuzz: %s\n", what);
  std::abort();
}

void put_u32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t u32_at(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t{b[at + i]} << (8 * i);
  return v;
}

// Whatever the input, a file whose magic, revision, length and checksum are right.
[[maybe_unused]] void seal(std::vector<uint8_t>& b) {
  if (b.size() < fmt::kHeaderBytes + fmt::kTrailerBytes) b.resize(fmt::kHeaderBytes + fmt::kTrailerBytes, 0);
  std::copy(fmt::kMagic, fmt::kMagic + sizeof fmt::kMagic, b.begin());
  const uint32_t revision = u32_at(b, 8);
  if (revision == 0 || revision > fmt::kVersion) put_u32(b, 8, fmt::kVersion);
  const uint64_t length = b.size() - fmt::kHeaderBytes - fmt::kTrailerBytes;
  put_u32(b, 12, static_cast<uint32_t>(length));
  put_u32(b, 16, static_cast<uint32_t>(length >> 32));
  put_u32(b, b.size() - 4, fmt::crc32(std::span(b).first(b.size() - 4)));
}

// Tight limits like the shipped content's, so that the content-dependent checks are reached
// with small numbers as well as with the wide defaults.
SaveLimits tight_limits() {
  SaveLimits l;
  l.weapons = 12;
  l.armours = 9;
  l.equips = 30;
  l.artifacts = 14;
  l.npcs = 20;
  l.perk_bonuses = {{{20, 18, 16, 14, 12, 10}, {0, 5, 10}, {0, 5}, {0, 5, 10}, {0, 2, 4}, {0, 5}, {0, 1, 2, 3}, {0, 40}}};
  for (int s = 0; s < karvell::kSectorCount; ++s) {
    l.locals[static_cast<size_t>(s)] = 8 + s % 5;
    l.max_art[static_cast<size_t>(s)].fill(0);
    for (int a = 0; a < 1 + s % 4; ++a) l.max_art[static_cast<size_t>(s)][static_cast<size_t>(a)] = a % 2 ? 1 : 3;
  }
  return l;
}

void check_repair(const karvell::saveclass& read, const SaveLimits& limits) {
  karvell::saveclass r = read;
  const auto check = karvell::bring_into_range(r, limits);
  if (!check.ok()) return;
  karvell::saveclass twice = r;
  const auto again = karvell::bring_into_range(twice, limits);
  if (!again.ok() || again.repaired != 0) fail("a repaired record needs repairs again");
  const auto bytes = fmt::encode(r);
  const auto back = fmt::decode(bytes);
  if (!back) fail("a repaired record does not read back");
  if (fmt::encode(*back) != bytes) fail("a repaired record reads back different");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
#ifdef KARVELL_FUZZ_SEAL
  seal(bytes);
#endif
  const auto read = fmt::decode(bytes);
  if (!read) return 0;

  const auto written = fmt::encode(*read);
  const uint32_t revision = u32_at(bytes, 8);
  if (revision == fmt::kVersion) {
    // Anything behind the checksum is not part of the file.
    if (written.size() > bytes.size() || !std::equal(written.begin(), written.end(), bytes.begin()))
      fail("a record read and written again differs from its file");
  } else {
    const auto back = fmt::decode(written);
    if (!back || fmt::encode(*back) != written) fail("an older revision's record does not survive a rewrite");
  }

  static const SaveLimits wide;
  static const SaveLimits tight = tight_limits();
  check_repair(*read, wide);
  check_repair(*read, tight);
  return 0;
}
