/*
 * Checks the binary save codec without touching the disk: records go through encode, and the
 * resulting bytes, whole or damaged, go back through decode. Small helpers read and patch
 * little-endian words, cut the payload out of an encoded file and wrap a changed payload in a
 * fresh header and checksum. Damage therefore arrives in two ways: raw edits, which the header or
 * checksum test must stop, and resealed payloads, which only the record reader can refuse. A
 * failed decode converts to false and carries its reason in error.
 */
#include "persistence/save_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "persistence/records.h"

using namespace karvell;
namespace fmt = karvell::save_format;

namespace {

std::vector<uint8_t> bytes_of(const saveclass& r) { return fmt::encode(r); }

// Assembles the word byte by byte, so the result does not depend on the host's byte order: 04 03
// 02 01 gives 0x01020304. Widening to uint32_t before the shift keeps the top byte out of the sign
// bit of an int. The caller must make sure that four bytes exist from at onwards.
uint32_t u32_at(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t{b[at + i]} << (8 * i);
  return v;
}

// Inverse of u32_at. It patches four existing bytes in place and leaves the checksum alone, so
// using it on a whole file breaks the seal.
void put_u32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Builds a well-sealed file around any payload, so that the reader itself meets the damage
// instead of the checksum catching it first.
std::vector<uint8_t> sealed(std::vector<uint8_t> payload) {
  std::vector<uint8_t> out(fmt::kMagic, fmt::kMagic + sizeof fmt::kMagic);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(fmt::kVersion >> (8 * i)));
  uint64_t n = payload.size();
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
  out.insert(out.end(), payload.begin(), payload.end());
  // The checksum covers magic, revision and length as well as the payload, so it is computed once
  // they are all in place and before its own four bytes are appended.
  uint32_t crc = fmt::crc32(out);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  return out;
}

// Cuts fixed sizes off both ends, so the input must be one exact encoding with nothing after its
// checksum.
std::vector<uint8_t> payload_of(const std::vector<uint8_t>& file) {
  return {file.begin() + fmt::kHeaderBytes, file.end() - fmt::kTrailerBytes};
}

size_t find_bytes(const std::vector<uint8_t>& hay, std::string_view needle) {
  // The char is converted to uint8_t because plain char may be signed: 0x89 would otherwise be 137
  // on one side and -119 on the other.
  auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end(),
                        [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
  return it == hay.end() ? std::string::npos : static_cast<size_t>(it - hay.begin());
}

}  // namespace

TEST(SaveRecord, DefaultsOfANewRecord) {
  saveclass r;
  EXPECT_EQ(r.skill, 1);
  EXPECT_EQ(r.max_warriors_count, 16);
  EXPECT_EQ(r.prew_local, 999);
  EXPECT_EQ(r.hour_to_blow, 0);
  for (const auto& slot : r.ArraySquadesCreator) EXPECT_FALSE(slot.has_value());
  EXPECT_FALSE(r.ArrayGroups.has_value());
  for (const auto& task : r.ArrayTask) {
    EXPECT_EQ(task.clsTask, 999);
    EXPECT_EQ(task.IdNeedItem, 999);
    EXPECT_EQ(task.TagNeedItem, "");
    EXPECT_EQ(task.NpcReturnId, 0);
  }
  for (const auto& sector : r.ArraySector) {
    EXPECT_EQ(sector.ArrayLocals.size(), 20u);
    EXPECT_EQ(sector.ArraySquade.size(), 5u);
    EXPECT_FALSE(sector.ArrayWay.has_value());
    EXPECT_EQ(sector.IdSector, 999);
    EXPECT_EQ(sector.isArrived, 0);
  }
  const auto& squad = r.ArraySector[0].ArraySquade[0];
  EXPECT_EQ(squad.bot_target_local, 999);
  // Fails as soon as one of the four optionals holds a value, even an empty one.
  EXPECT_FALSE(squad.Inventory || squad.Warriors || squad.NameSquade || squad.ArtArray);
  EXPECT_EQ(Warrior_SquadeSectorSvcls{}.Health, 500);
  EXPECT_FALSE(Warrior_SquadeSectorSvcls{}.NameWarrior.has_value());
}

TEST(SaveFormat, RoundTripKeepsEveryFieldNullsAndLengths) {
  for (const saveclass& original : std::vector<saveclass>{saveclass{}, fixtures::filled_record()}) {
    auto decoded = fmt::decode(bytes_of(original));
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_TRUE(*decoded == original);
  }

  // The distinctions a careless format loses, spelled out.
  auto back = *fmt::decode(bytes_of(fixtures::filled_record()));
  struct Case {
    const char* what;
    bool holds;
  };
  const auto& s0 = back.ArraySector[0];
  const auto& s1 = back.ArraySector[1];
  const Case cases[] = {
      {"null order slot stays null", !back.ArraySquadesCreator[0].has_value()},
      {"order name kept", back.ArraySquadesCreator[1]->NameSq == std::optional<std::string>("Волки")},
      {"empty order name stays empty", back.ArraySquadesCreator[4]->NameSq == std::optional<std::string>("")},
      {"order ranks kept", back.ArraySquadesCreator[1]->Warrior_Array_idsrank == std::array<int, 4>{4, 0, 999, -1}},
      {"null ways stay null", !back.ArraySector[5].ArrayWay.has_value()},
      {"empty ways stay empty", s1.ArrayWay && s1.ArrayWay->empty()},
      {"three ways", s0.ArrayWay && s0.ArrayWay->size() == 3},
      {"locals keep a shorter length", s0.ArrayLocals.size() == 3},
      {"locals keep a longer length", back.ArraySector[2].ArrayLocals.size() == 37},
      {"no locals stays none", s1.ArrayLocals.empty() && s1.ArraySquade.empty()},
      {"null inventory stays null", !back.ArraySector[3].ArraySquade[0].Inventory.has_value()},
      {"inventory entries kept", s0.ArraySquade[0].Inventory && (*s0.ArraySquade[0].Inventory)[2] == InventItem_Class("", -2, 0)},
      {"empty inventory stays empty", s0.ArraySquade[1].Inventory && s0.ArraySquade[1].Inventory->empty()},
      {"empty warriors stay empty", s0.ArraySquade[1].Warriors && s0.ArraySquade[1].Warriors->empty()},
      {"empty squad name stays empty", s0.ArraySquade[1].NameSquade == std::optional<std::string>("")},
      {"null warrior name stays null", !(*s0.ArraySquade[0].Warriors)[1].NameWarrior.has_value()},
      {"empty art slots stay empty", s0.ArraySquade[1].ArtArray && s0.ArraySquade[1].ArtArray->empty()},
      {"null relations stay null", !(*back.ArrayGroups)[3].Relatives.has_value()},
      {"empty relations stay empty", (*back.ArrayGroups)[4].Relatives && (*back.ArrayGroups)[4].Relatives->empty()},
      {"eleven groups", back.ArrayGroups && back.ArrayGroups->size() == 11},
      {"float bits kept", (*s0.ArraySquade[0].Warriors)[0].ypos == 3.0e-7f},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.holds) << c.what;

  // The table above sees ArrayGroups only with entries, so its two other states, null and present
  // but empty, are encoded separately here.
  saveclass no_groups = fixtures::filled_record();
  no_groups.ArrayGroups.reset();
  EXPECT_FALSE(fmt::decode(bytes_of(no_groups))->ArrayGroups.has_value());
  no_groups.ArrayGroups = std::vector<Groups_Svcls>{};
  // auto copies the optional out of the decode result, a temporary that ends with this statement.
  auto empty_groups = fmt::decode(bytes_of(no_groups))->ArrayGroups;
  EXPECT_TRUE(empty_groups && empty_groups->empty());
}

TEST(SaveFormat, HeaderLayout) {
  saveclass r;
  r.IsCommanderLive = 0x01020304;
  r.isNewgame = -2;
  auto b = bytes_of(r);
  // Stops the test before the fixed offsets below could read past a short buffer; the 8 stands for
  // the two int fields checked at 20 and 24.
  ASSERT_GE(b.size(), fmt::kHeaderBytes + 8 + fmt::kTrailerBytes);
  EXPECT_EQ(std::memcmp(b.data(), "\x89KVF\r\n\x1a\n", 8), 0);
  EXPECT_EQ(u32_at(b, 8), 1u) << "format revision";
  // The 64-bit length is stored low word first. The high word is widened before the shift because
  // shifting a 32-bit value by 32 is undefined.
  uint64_t length = u32_at(b, 12) | (uint64_t{u32_at(b, 16)} << 32);
  EXPECT_EQ(length, b.size() - fmt::kHeaderBytes - fmt::kTrailerBytes);
  EXPECT_EQ(u32_at(b, 20), 0x01020304u) << "first field, little-endian";
  EXPECT_EQ(u32_at(b, 24), 0xFFFFFFFEu);
  EXPECT_EQ(u32_at(b, b.size() - 4), fmt::crc32(std::span(b).first(b.size() - 4)));
  // The published check value of CRC-32 ties the function to the standard, which a comparison with
  // the encoder's own output could not do.
  EXPECT_EQ(fmt::crc32(std::span(reinterpret_cast<const uint8_t*>("123456789"), 9)), 0xCBF43926u);
}

TEST(SaveFormat, ChecksumOfEveryLengthIsTheBytewiseCrc32) {
  // The checksum takes sixteen bytes a step; every length and alignment must give what one byte
  // at a time gives.
  auto bytewise = [](std::span<const uint8_t> b) {
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t v : b) {
      c ^= v;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
  };
  std::vector<uint8_t> data(70000);
  uint32_t x = 12345;
  // A fixed generator gives the same bytes on every run. The top byte is taken because the low
  // bits of such a generator repeat after short periods.
  for (uint8_t& v : data) v = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
  // The lengths sit on both sides of the sixteen-byte step: 15, 16 and 17 around one step, 31 and
  // 33 around two. The last length is the longest that still fits at the largest offset: 3 + 69997
  // = 70000.
  for (size_t offset : {0u, 1u, 3u})
    for (size_t n : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{31}, size_t{33}, size_t{64}, size_t{1000}, data.size() - 3}) {
      const auto part = std::span(data).subspan(offset, n);
      EXPECT_EQ(fmt::crc32(part), bytewise(part)) << "offset " << offset << ", " << n << " bytes";
    }
}

TEST(SaveFormat, TrailingBytesAfterTheRecordAreIgnored) {
  auto b = bytes_of(fixtures::filled_record());
  // These bytes follow the checksum, so the reader has to find the checksum through the stored
  // length and not by counting back from the end of the buffer.
  b.insert(b.end(), {0xDE, 0xAD, 0xBE, 0xEF, 0});
  auto decoded = fmt::decode(b);
  ASSERT_TRUE(decoded) << decoded.error;
  EXPECT_TRUE(*decoded == fixtures::filled_record());
}

TEST(SaveFormat, RefusesWhatIsNotAWholeSaveOfThisOrAnOlderRevision) {
  const auto good = bytes_of(fixtures::filled_record());
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* reason;
  };
  // The reasons also fix the order of the checks. Changing the revision spoils the checksum too,
  // yet the revision must be what is reported. A length one too large runs past the buffer and is
  // truncated, while one too small still fits and makes the reader take the checksum one byte
  // early, so it mismatches.
  const Case cases[] = {
      {"empty file", [](auto& b) { b.clear(); }, "not a save file"},
      {"other file", [](auto& b) { b.assign({'{', '"', 'a', '"', '}'}); }, "not a save file"},
      {"magic only", [](auto& b) { b.resize(8); }, "truncated"},
      {"wrong magic", [](auto& b) { b[1] = 'X'; }, "not a save file"},
      {"newer revision", [](auto& b) { put_u32(b, 8, 2); }, "newer"},
      {"revision 0", [](auto& b) { put_u32(b, 8, 0); }, "revision 0"},
      {"length past the end", [](auto& b) { put_u32(b, 12, u32_at(b, 12) + 1); }, "truncated"},
      {"huge length", [](auto& b) { put_u32(b, 16, 0xFFFFFFFF); }, "truncated"},
      {"shorter length", [](auto& b) { put_u32(b, 12, u32_at(b, 12) - 1); }, "checksum"},
      {"flipped payload byte", [](auto& b) { b[fmt::kHeaderBytes + 100] ^= 0x10; }, "checksum"},
      {"flipped checksum byte", [](auto& b) { b.back() ^= 0x01; }, "checksum"},
  };
  for (const auto& c : cases) {
    auto b = good;
    c.damage(b);
    auto decoded = fmt::decode(b);
    ASSERT_FALSE(decoded) << c.what;
    EXPECT_NE(decoded.error.find(c.reason), std::string::npos) << c.what << ": " << decoded.error;
  }
}

TEST(SaveFormat, EveryTruncationFails) {
  const auto good = bytes_of(saveclass{});
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(fmt::decode(cut)) << "cut at " << n;
  }
  // The same cuts inside a correctly sealed file reach the record reader itself.
  const auto payload = payload_of(bytes_of(fixtures::small_record()));
  // Each cut has a matching length and checksum, so the refusal must come from the reader running
  // out of bytes in the middle of the record.
  for (size_t n = 0; n < payload.size(); ++n) {
    auto decoded = fmt::decode(sealed(std::vector<uint8_t>(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(n))));
    ASSERT_FALSE(decoded) << "payload cut at " << n;
  }
  // A surplus byte inside the sealed length is an error, unlike bytes after the checksum: the
  // record must use up its payload exactly.
  auto extra = payload;
  extra.push_back(0);
  auto decoded = fmt::decode(sealed(extra));
  ASSERT_FALSE(decoded);
  EXPECT_NE(decoded.error.find("unread bytes"), std::string::npos) << decoded.error;
}

TEST(SaveFormat, HugeSizeFieldsFailWithoutAllocating) {
  saveclass r;
  r.ArraySector[0].ArraySquade[0].NameSquade = "abc";
  r.ArraySector[0].ArraySquade[0].ArtArray = std::vector<int>{0x7A7A7A7A};
  const auto payload = payload_of(bytes_of(r));
  // The pattern starts with the little-endian length, so the match is the position of the size
  // field itself. The literal is split before abc because those letters are hex digits and would
  // join the escape, and the explicit 7 keeps the zero bytes.
  const size_t name_at = find_bytes(payload, std::string_view("\x03\x00\x00\x00" "abc", 7));
  const size_t art_at = find_bytes(payload, std::string_view("\x01\x00\x00\x00\x7A\x7A\x7A\x7A", 8));
  ASSERT_NE(name_at, std::string::npos);
  ASSERT_NE(art_at, std::string::npos);
  // Index 11 * 4 is the training-queue count; 18 sectors follow it and one byte per slot.
  const size_t locals_at = 11 * 4 + 4 + 5 + 4;
  // The offset is 44 + 4 + 5 + 4 = 57 and relies on the order slots being null. This stops the
  // test if the layout moves, before it patches some other field.
  ASSERT_EQ(u32_at(payload, locals_at), 20u);

  for (size_t at : {name_at, art_at, locals_at, size_t{11 * 4}}) {
    // The last size looks plausible, but even at one byte per element it exceeds what is left,
    // because the size field itself lies inside the payload.
    for (uint32_t size : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000000u, static_cast<uint32_t>(payload.size())}) {
      auto damaged = payload;
      put_u32(damaged, at, size);
      auto decoded = fmt::decode(sealed(damaged));
      EXPECT_FALSE(decoded) << "size " << size << " at " << at;
    }
  }
}

TEST(SaveFormat, AnyFlippedByteInASealedFileIsHandled) {
  // Every byte damaged in turn, behind a correct checksum: the reader must fail cleanly or read
  // some record, never crash or over-read (run under ASan).
  const auto payload = payload_of(bytes_of(fixtures::small_record()));
  size_t refused = 0;
  for (size_t i = 0; i < payload.size(); ++i) {
    auto damaged = payload;
    damaged[i] ^= 0xFF;
    refused += !fmt::decode(sealed(damaged));
  }
  // Proves that some of the damage was noticed; which bytes are refused is left open, since a
  // changed plain number is still a readable record.
  EXPECT_GT(refused, 0u);
}
