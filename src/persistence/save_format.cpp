#include "persistence/save_format.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// Payload encoding, revision 1:
//   int        4 bytes, two's complement
//   float      4 bytes, IEEE-754 bits
//   string     u32 byte count, then UTF-8 bytes
//   optional   u8 0 (null) or 1, then the value
//   list/array u32 element count, then the elements (fixed arrays must hold their length)
//   record     its fields in declaration order, nothing around them
//
// A field added in revision N is written always and read only from files of revision N or later
// (Reader::since); older files leave it at its default.

namespace karvell::save_format {

static_assert(sizeof(int) == 4 && sizeof(float) == 4 && CHAR_BIT == 8);

namespace {

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};
template <class T>
struct is_array : std::false_type {};
template <class T, size_t N>
struct is_array<std::array<T, N>> : std::true_type {};

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out), size_(out.size()) {}
  // Cuts the buffer to what was written; call before reading `out`.
  void finish() { out_.resize(size_); }

  void u8(uint8_t v) { *grow(1) = v; }
  void u32(uint32_t v) {
    uint8_t* p = grow(4);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
  void u64(uint64_t v) {
    uint8_t* p = grow(8);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
  void raw(const void* data, size_t n) {
    if (n > 0) std::memcpy(grow(n), data, n);
  }

  template <class T>
  void since(uint32_t /*revision*/, T& field) {
    (*this)(field);
  }

  template <class T>
  void operator()(const T& v);

 private:
  // n more bytes at the end: the buffer grows to its capacity, doubling past it, and is cut to
  // size by finish(), so a field costs a few stores.
  uint8_t* grow(size_t n) {
    if (size_ + n > out_.size()) out_.resize(std::max({out_.capacity(), out_.size() * 2, size_ + n + 4096}));
    uint8_t* p = out_.data() + size_;
    size_ += n;
    return p;
  }

  std::vector<uint8_t>& out_;
  size_t size_;
};

class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, uint32_t revision) : bytes_(bytes), revision_(revision) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  size_t position() const { return pos_; }
  size_t remaining() const { return bytes_.size() - pos_; }
  void fail(const std::string& why) {
    if (ok()) error_ = why + " at payload byte " + std::to_string(pos_);
  }

  bool u8(uint8_t& v) {
    if (!take(1)) return false;
    v = bytes_[pos_ - 1];
    return true;
  }
  bool u32(uint32_t& v) {
    if (!take(4)) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{bytes_[pos_ - 4 + i]} << (8 * i);
    return true;
  }
  // A count of things still to be read: each takes at least one byte, so a count beyond the
  // bytes left is corrupt, and is refused before anything is allocated for it.
  bool count(uint32_t& n, size_t min_bytes_each = 1) {
    if (!u32(n)) return false;
    if (n > remaining() / min_bytes_each) {
      fail("size " + std::to_string(n) + " runs past the end");
      return false;
    }
    return true;
  }
  bool raw(void* out, size_t n) {
    if (!take(n)) return false;
    std::memcpy(out, bytes_.data() + pos_ - n, n);
    return true;
  }

  template <class T>
  void since(uint32_t revision, T& field) {
    if (revision_ >= revision) (*this)(field);
  }

  template <class T>
  void operator()(T& v);

 private:
  bool take(size_t n) {
    if (!ok()) return false;
    if (n > remaining()) {
      fail("truncated");
      return false;
    }
    pos_ += n;
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  uint32_t revision_;
  std::string error_;
};

// The records' fields, in file order. One list serves both directions.

template <class Ar>
void visit(Ar& ar, InventItem_Class& r) {
  ar(r.TagItem);
  ar(r.Id);
  ar(r.CountItems);
}

template <class Ar>
void visit(Ar& ar, CreaterSqClass& r) {
  ar(r.Warrior_Array_idsrank);
  ar(r.TimeToCreate);
  ar(r.NameSq);
  ar(r.price);
  ar(r.warriorscount);
}

template <class Ar>
void visit(Ar& ar, Local_SectorSvcls& r) {
  ar(r.IdLocal);
  ar(r.IsBase);
  ar(r.IdGroupCapturer);
  ar(r.idopen);
  ar(r.HaveSecret);
}

template <class Ar>
void visit(Ar& ar, Anomal_LocalSectorSvcls& r) {
  ar(r.Artifact_have);
}

template <class Ar>
void visit(Ar& ar, Warrior_SquadeSectorSvcls& r) {
  ar(r.Health);
  ar(r.IdWarrior);
  ar(r.Index_Weapon);
  ar(r.Index_Armore);
  ar(r.IdRank);
  ar(r.NameWarrior);
  ar(r.xpos);
  ar(r.ypos);
  ar(r.xpos_move);
  ar(r.ypos_move);
}

template <class Ar>
void visit(Ar& ar, Squade_SectorSvcls& r) {
  ar(r.Inventory);
  ar(r.Warriors);
  ar(r.NameSquade);
  ar(r.GroupId);
  ar(r.Hunger);
  ar(r.Radiation);
  ar(r.merc_tag);
  ar(r.commander_tag);
  ar(r.bot_target_local);
  ar(r.ArtArray);
}

template <class Ar>
void visit(Ar& ar, Way_Svcls& r) {
  ar(r.status);
}

template <class Ar>
void visit(Ar& ar, Groups_Svcls& r) {
  ar(r.level);
  ar(r.expirence);
  ar(r.money);
  ar(r.RelToTrader);
  ar(r.Open);
  ar(r.Relatives);
}

template <class Ar>
void visit(Ar& ar, Task_Svcls& r) {
  ar(r.clsTask);
  ar(r.IdNeedItem);
  ar(r.TagNeedItem);
  ar(r.CountNeedItem);
  ar(r.NpcReturnId);
  ar(r.MoneyReward);
  ar(r.SectorId);
  ar(r.NpcGroupId);
}

template <class Ar>
void visit(Ar& ar, SectorSvcls& r) {
  ar(r.ArrayLocals);
  ar(r.ArrayAnomalies);
  ar(r.ArraySquade);
  ar(r.ArrayWay);
  ar(r.Sector_Influence);
  ar(r.IdSector);
  ar(r.sector_captured);
  ar(r.warriorinsector);
  ar(r.isArrived);
}

template <class Ar>
void visit(Ar& ar, saveclass& r) {
  ar(r.IsCommanderLive);
  ar(r.isNewgame);
  ar(r.play_group_id);
  ar(r.lastsectorplay);
  ar(r.hh);
  ar(r.mm);
  ar(r.skill);
  ar(r.GlobalInfluence);
  ar(r.other_mission_complete);
  ar(r.current_warriors_count);
  ar(r.max_warriors_count);
  ar(r.ArraySquadesCreator);
  ar(r.ArraySector);
  ar(r.ArrayGroups);
  ar(r.ArrayTask);
  ar(r.wingame);
  ar(r.uppoint);
  ar(r.hour_to_blow);
  ar(r.up_capturing);
  ar(r.up_sale_percent);
  ar(r.up_art_price);
  ar(r.up_loot_chance);
  ar(r.up_defence_tactic);
  ar(r.up_attacking);
  ar(r.up_arhunt);
  ar(r.up_muthunt);
  ar(r.prew_local);
  ar(r.seccapt_count);
  ar(r.lpx);
  ar(r.lpz);
  // A later revision appends here, e.g. ar.since(2, r.new_field);
}

template <class T>
void Writer::operator()(const T& v) {
  if constexpr (std::is_same_v<T, int>) {
    u32(static_cast<uint32_t>(v));
  } else if constexpr (std::is_same_v<T, float>) {
    u32(std::bit_cast<uint32_t>(v));
  } else if constexpr (std::is_same_v<T, std::string>) {
    u32(static_cast<uint32_t>(v.size()));
    raw(v.data(), v.size());
  } else if constexpr (is_optional<T>::value) {
    u8(v ? 1 : 0);
    if (v) (*this)(*v);
  } else if constexpr (is_vector<T>::value || is_array<T>::value) {
    u32(static_cast<uint32_t>(v.size()));
    for (const auto& e : v) (*this)(e);
  } else {
    // Records are only read here; visit takes them by reference to serve both directions.
    visit(*this, const_cast<T&>(v));
  }
}

template <class T>
void Reader::operator()(T& v) {
  if (!ok()) return;
  if constexpr (std::is_same_v<T, int>) {
    uint32_t u = 0;
    if (u32(u)) v = static_cast<int>(u);
  } else if constexpr (std::is_same_v<T, float>) {
    uint32_t u = 0;
    if (u32(u)) v = std::bit_cast<float>(u);
  } else if constexpr (std::is_same_v<T, std::string>) {
    uint32_t n = 0;
    if (!count(n)) return;
    v.resize(n);
    raw(v.data(), n);
  } else if constexpr (is_optional<T>::value) {
    uint8_t present = 0;
    if (!u8(present)) return;
    if (present > 1) return fail("bad presence flag");
    if (!present) {
      v.reset();
      return;
    }
    static_assert(std::is_default_constructible_v<typename T::value_type>);
    v.emplace();
    (*this)(*v);
  } else if constexpr (is_array<T>::value) {
    uint32_t n = 0;
    if (!count(n)) return;
    if (n != v.size()) return fail("fixed array of " + std::to_string(v.size()) + " holds " + std::to_string(n));
    for (auto& e : v) (*this)(e);
  } else if constexpr (is_vector<T>::value) {
    using E = typename T::value_type;
    uint32_t n = 0;
    if (!count(n)) return;
    // No reserve: memory grows only with elements actually read.
    v.clear();
    for (uint32_t i = 0; i < n && ok(); ++i) {
      if constexpr (std::is_same_v<E, InventItem_Class>) {
        std::string tag;
        int id = 0, items = 0;
        (*this)(tag);
        (*this)(id);
        (*this)(items);
        if (ok()) v.emplace_back(std::move(tag), id, items);
      } else {
        v.emplace_back();
        (*this)(v.back());
      }
    }
  } else {
    visit(*this, v);
  }
}

// Builds the JSON form: every value, and each record as an array of its fields.
class JsonWriter {
 public:
  explicit JsonWriter(nlohmann::json& into) : current_(&into) {}

  template <class T>
  void since(uint32_t /*revision*/, T& field) {
    (*this)(field);
  }

  template <class T>
  void operator()(const T& v) {
    current_->push_back(value(v));
  }

  template <class T>
  nlohmann::json value(const T& v) {
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>) {
      return v;
    } else if constexpr (is_optional<T>::value) {
      return v ? value(*v) : nlohmann::json();
    } else if constexpr (is_vector<T>::value || is_array<T>::value) {
      nlohmann::json list = nlohmann::json::array();
      for (const auto& e : v) list.push_back(value(e));
      return list;
    } else {
      nlohmann::json fields = nlohmann::json::array();
      nlohmann::json* outer = current_;
      current_ = &fields;
      visit(*this, const_cast<T&>(v));
      current_ = outer;
      return fields;
    }
  }

 private:
  nlohmann::json* current_;
};

// Sixteen tables: the checksum takes sixteen bytes a step ("slicing"), the same CRC-32 as a byte
// at a time but several times faster; the checksum is a third of the time a save takes.
constexpr size_t kCrcSlices = 16;
constexpr std::array<std::array<uint32_t, 256>, kCrcSlices> make_crc_tables() {
  std::array<std::array<uint32_t, 256>, kCrcSlices> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  // t[k][b]: the remainder of byte b followed by k zero bytes.
  for (uint32_t i = 0; i < 256; ++i)
    for (size_t k = 1; k < kCrcSlices; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  return t;
}
constexpr auto kCrcTables = make_crc_tables();

uint64_t read_u64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= uint64_t{p[i]} << (8 * i);
  return v;
}

uint32_t read_u32(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t{p[i]} << (8 * i);
  return v;
}

}  // namespace

uint32_t crc32(std::span<const uint8_t> bytes) {
  const auto& t = kCrcTables;
  uint32_t c = 0xFFFFFFFFu;
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  for (; n >= kCrcSlices; n -= kCrcSlices, p += kCrcSlices) {
    // The running remainder meets the first four bytes; each byte's table says how it echoes
    // through the bytes after it in the step.
    const uint32_t w = c ^ (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
    c = t[15][w & 0xFF] ^ t[14][(w >> 8) & 0xFF] ^ t[13][(w >> 16) & 0xFF] ^ t[12][w >> 24] ^ t[11][p[4]] ^
        t[10][p[5]] ^ t[9][p[6]] ^ t[8][p[7]] ^ t[7][p[8]] ^ t[6][p[9]] ^ t[5][p[10]] ^ t[4][p[11]] ^
        t[3][p[12]] ^ t[2][p[13]] ^ t[1][p[14]] ^ t[0][p[15]];
  }
  for (; n > 0; --n, ++p) c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> encode(const saveclass& record) {
  // Saves of one campaign grow slowly: room for the last one's size and a little more spares the
  // buffer its doublings and their copies.
  static std::atomic<size_t> last_size{0};
  std::vector<uint8_t> out;
  out.reserve(last_size.load(std::memory_order_relaxed) * 9 / 8 + 4096);
  Writer w(out);
  w.raw(kMagic, sizeof kMagic);
  w.u32(kVersion);
  w.u64(0);  // length, filled in below
  w(record);
  w.finish();
  uint64_t length = out.size() - kHeaderBytes;
  for (int i = 0; i < 8; ++i) out[sizeof kMagic + 4 + i] = static_cast<uint8_t>(length >> (8 * i));
  w.u32(crc32(out));
  w.finish();
  last_size.store(out.size(), std::memory_order_relaxed);
  return out;
}

std::string to_json(const saveclass& record) {
  nlohmann::json root = nlohmann::json::array();
  JsonWriter w(root);
  root = w.value(record);
  // Names typed by a player may hold anything; bad bytes become U+FFFD rather than an exception.
  return root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

platform::IoResult<saveclass> decode(std::span<const uint8_t> bytes) {
  using Result = platform::IoResult<saveclass>;
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return Result::failure("not a save file");
  if (bytes.size() < kHeaderBytes + kTrailerBytes) return Result::failure("truncated save file");
  uint32_t revision = read_u32(bytes.data() + sizeof kMagic);
  if (revision == 0) return Result::failure("bad save format revision 0");
  if (revision > kVersion)
    return Result::failure("save written by a newer build (format " + std::to_string(revision) +
                           ", this build reads up to " + std::to_string(kVersion) + ")");
  uint64_t length = read_u64(bytes.data() + sizeof kMagic + 4);
  if (length > bytes.size() - kHeaderBytes - kTrailerBytes) return Result::failure("truncated save file");
  size_t end = kHeaderBytes + static_cast<size_t>(length);
  if (crc32(bytes.first(end)) != read_u32(bytes.data() + end)) return Result::failure("save file checksum mismatch");

  Reader r(bytes.subspan(kHeaderBytes, static_cast<size_t>(length)), revision);
  saveclass record;
  r(record);
  if (r.ok() && r.remaining() != 0) r.fail("unread bytes after the record");
  if (!r.ok()) return Result::failure("damaged save file: " + r.error());
  return {std::move(record), {}};
}

}  // namespace karvell::save_format
