/*
 * Records a session, stores it as checksummed bytes and plays it back. Recording works through
 * hooks in the input and widget services, which append frames and text measurements to a shared
 * recording, starting from a copy of the preference and save files. Playback first restores those
 * files and installs a measurer that answers from the recording, then feeds the frames to the
 * engine one by one. Preparation must come before the first frame, and frames must be played in
 * ascending order, because the measurer generation only moves forward. The encoder and decoder
 * must agree field by field.
 */
#include "platform/replay.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <system_error>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/notices.h"
#include "platform/ui/ui.h"

// File layout (little-endian): magic "\x89KVR\r\n\x1a\n", u32 revision, u64 payload length,
// the payload, CRC-32 of everything before it. In the payload: u64 seed; the start options
// (u32 count, strings); i64 the frame before which no sound device was found (-1 none); the console commands (u32 count; u64 frame, u8
// script, string); the preferences (u8 present, string); the saves (u32 count; name, i64
// time, bytes); the measurers (u32 count; u64 first frame, u32 widths of (text, u32 size
// bits, u8 bold, f32 width), u32 line heights of (u32 size bits, f32 height)); the frames
// (u32 count; f32 dt, u8 flags: 1 window size follows as two i32, 2 events follow as u32
// count and events); the final hash. A string is a u32 byte count and its bytes. An event is
// a u8 kind and its fields.

namespace fs = std::filesystem;

namespace platform {

namespace {

// A transfer that strips the high bit or converts line ends changes these bytes, so the file then
// fails the first check when decoded.
constexpr uint8_t kMagic[8] = {0x89, 'K', 'V', 'R', 0x0D, 0x0A, 0x1A, 0x0A};
// 8 + 4 + 8 = 20 bytes, so the payload starts at offset 20 and, with the 4 checksum bytes, no
// valid file is shorter than 24.
constexpr size_t kHeader = sizeof kMagic + 4 + 8;

// The common reflected CRC-32, worked out bit by bit without a table. The text "123456789" gives
// 0xCBF43926.
uint32_t crc32(std::span<const uint8_t> bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// Values are split by shifts, so the bytes do not depend on the machine's byte order: 0x01020304
// is written as 04 03 02 01. Floats go out as their bit pattern and come back exactly, with no
// rounding through text.
class Out {
 public:
  std::vector<uint8_t> bytes;
  void u8(uint8_t v) { bytes.push_back(v); }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void u64(uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void i32(int v) { u32(static_cast<uint32_t>(v)); }
  void f32(float v) { u32(std::bit_cast<uint32_t>(v)); }
  void str(std::string_view s) {
    u32(static_cast<uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  void vec2(Vec2 v) {
    f32(v.x);
    f32(v.y);
  }
};

// Failure is sticky: after one read past the end, every later read yields zero or an empty string
// and does not advance. The decoder can therefore read a run of fields and test ok afterwards.
class In {
 public:
  explicit In(std::span<const uint8_t> b) : b_(b) {}
  bool ok = true;
  size_t left() const { return b_.size() - pos_; }
  const uint8_t* take(size_t n) {
    // Comparing with the bytes left, rather than adding n to the position, cannot overflow.
    if (!ok || n > left()) {
      ok = false;
      return nullptr;
    }
    pos_ += n;
    return b_.data() + pos_ - n;
  }
  uint8_t u8() {
    const uint8_t* p = take(1);
    return p ? *p : 0;
  }
  uint32_t u32() {
    const uint8_t* p = take(4);
    uint32_t v = 0;
    if (p)
      for (int i = 0; i < 4; ++i) v |= uint32_t{p[i]} << (8 * i);
    return v;
  }
  uint64_t u64() {
    const uint8_t* p = take(8);
    uint64_t v = 0;
    if (p)
      for (int i = 0; i < 8; ++i) v |= uint64_t{p[i]} << (8 * i);
    return v;
  }
  int i32() { return static_cast<int>(u32()); }
  float f32() { return std::bit_cast<float>(u32()); }
  // A count of things that take at least `each` bytes: one beyond the bytes left is damage.
  uint32_t count(size_t each) {
    const uint32_t n = u32();
    // Keeps a damaged count from driving a huge loop or allocation. With 100 bytes left and 13 per
    // item, 7 is accepted and 8 is damage; dividing avoids an overflowing product.
    if (n > left() / each) ok = false;
    return ok ? n : 0;
  }
  std::string str() {
    const uint32_t n = count(1);
    const uint8_t* p = take(n);
    return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
  }
  Vec2 vec2() {
    const float x = f32();
    return {x, f32()};
  }

 private:
  std::span<const uint8_t> b_;
  size_t pos_ = 0;
};

// Joins the lambdas' call operators so that std::visit picks one by event type. An event type
// without a matching lambda does not compile.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

void write_event(Out& o, const InputEvent& e) {
  // The kind byte is the position of the type in the InputEvent variant, and read_event switches
  // on the same numbers. Reordering the variant changes the file format.
  o.u8(static_cast<uint8_t>(e.index()));
  std::visit(Overloaded{[&](const PointerDown& v) { o.i32(v.id), o.vec2(v.pos); },
                        [&](const PointerUp& v) { o.i32(v.id), o.vec2(v.pos); },
                        [&](const PointerMove& v) { o.i32(v.id), o.vec2(v.pos); },
                        [&](const Wheel& v) { o.f32(v.dy), o.vec2(v.pos); },
                        [&](const KeyDown& v) { o.u8(static_cast<uint8_t>(v.key)), o.i32(v.sym); },
                        [&](const KeyUp& v) { o.u8(static_cast<uint8_t>(v.key)), o.i32(v.sym); },
                        [&](const TextEntered& v) { o.str(v.utf8); },
                        [&](const WindowResized& v) { o.i32(v.width), o.i32(v.height); },
                        [&](const QuitRequested&) {}},
             e);
}

bool read_event(In& in, InputEvent& out) {
  auto key = [&] {
    const uint8_t k = in.u8();
    // The range is checked because the byte is cast to the enum. An out-of-range key makes
    // read_event return false, and the caller then drops the event.
    if (k > static_cast<uint8_t>(Key::Other)) in.ok = false;
    return static_cast<Key>(k);
  };
  switch (in.u8()) {
    case 0: { const int id = in.i32(); out = PointerDown{id, in.vec2()}; break; }
    case 1: { const int id = in.i32(); out = PointerUp{id, in.vec2()}; break; }
    case 2: { const int id = in.i32(); out = PointerMove{id, in.vec2()}; break; }
    case 3: { const float dy = in.f32(); out = Wheel{dy, in.vec2()}; break; }
    case 4: { const Key k = key(); out = KeyDown{k, in.i32()}; break; }
    case 5: { const Key k = key(); out = KeyUp{k, in.i32()}; break; }
    case 6: out = TextEntered{in.str()}; break;
    case 7: { const int w = in.i32(); out = WindowResized{w, in.i32()}; break; }
    case 8: out = QuitRequested{}; break;
    default: in.ok = false;
  }
  return in.ok;
}

// The answers of the replay's measurers, one generation at a time.
struct PlaybackState {
  // Not owned: the replay given to prepare_replay must stay alive and in place while its measurer
  // is in use.
  const Replay* replay = nullptr;
  size_t generation = 0;
  // Counts the measurements the recording could not answer, each of which came from the fallback
  // instead.
  size_t misses = 0;
  ApproxTextMeasurer fallback;
};

class PlaybackMeasurer final : public TextMeasurer {
 public:
  explicit PlaybackMeasurer(std::shared_ptr<PlaybackState> s) : s_(std::move(s)) {}
  float width(std::string_view utf8, float pixel_size, bool bold) const override {
    if (const MeasurerAnswers* a = answers()) {
      // The size is matched by its exact bits, so the slightest difference in pixel size is a
      // miss, not a near match.
      auto it = a->widths.find({std::string(utf8), std::bit_cast<uint32_t>(pixel_size), bold});
      if (it != a->widths.end()) return it->second;
    }
    ++s_->misses;
    return s_->fallback.width(utf8, pixel_size, bold);
  }
  float line_height(float pixel_size) const override {
    if (const MeasurerAnswers* a = answers()) {
      auto it = a->line_heights.find(std::bit_cast<uint32_t>(pixel_size));
      if (it != a->line_heights.end()) return it->second;
    }
    ++s_->misses;
    return s_->fallback.line_height(pixel_size);
  }

 private:
  const MeasurerAnswers* answers() const {
    const auto& list = s_->replay->measurers;
    // Null when the recording has no measurer for this generation; every question then goes to the
    // fallback and counts as a miss.
    return s_->generation < list.size() ? &list[s_->generation] : nullptr;
  }
  std::shared_ptr<PlaybackState> s_;
};

// Keeps the playback state with the engine, so that preparing, playing and counting misses reach
// the same one. The measurer handed to the widgets shares ownership, so it does not depend on this
// service staying alive.
class Playback : public Service {
 public:
  explicit Playback(Engine&) {}
  std::shared_ptr<PlaybackState> state = std::make_shared<PlaybackState>();
};

}  // namespace

std::vector<uint8_t> encode_replay(const Replay& r) {
  Out o;
  o.bytes.assign(kMagic, kMagic + sizeof kMagic);
  o.u32(Replay::kVersion);
  // Holds the place of the payload length, which is known only once everything has been written.
  o.u64(0);  // length, below
  o.u64(r.seed);
  o.u32(static_cast<uint32_t>(r.args.size()));
  for (const auto& a : r.args) o.str(a);
  // The -1 for "none" becomes all one bits and is turned back by the cast in the decoder.
  o.u64(static_cast<uint64_t>(r.no_sound_frame));
  o.u32(static_cast<uint32_t>(r.commands.size()));
  for (const auto& c : r.commands) {
    o.u64(c.before_frame);
    o.u8(c.script ? 1 : 0);
    o.str(c.text);
  }
  o.u8(r.prefs ? 1 : 0);
  if (r.prefs) o.str(*r.prefs);
  o.u32(static_cast<uint32_t>(r.saves.size()));
  for (const auto& f : r.saves) {
    o.str(f.name);
    o.u64(static_cast<uint64_t>(f.mtime_ns));
    o.str(f.bytes);
  }
  o.u32(static_cast<uint32_t>(r.measurers.size()));
  for (const auto& m : r.measurers) {
    o.u64(m.first_frame);
    o.u32(static_cast<uint32_t>(m.widths.size()));
    for (const auto& [key, width] : m.widths) {
      o.str(std::get<0>(key));
      o.u32(std::get<1>(key));
      o.u8(std::get<2>(key) ? 1 : 0);
      o.f32(width);
    }
    o.u32(static_cast<uint32_t>(m.line_heights.size()));
    for (const auto& [size, height] : m.line_heights) {
      o.u32(size);
      o.f32(height);
    }
  }
  o.u32(static_cast<uint32_t>(r.frames.size()));
  // The size is written only when it changes. For frames of 800x600, 800x600 and 1024x768 it goes
  // with the first and third, and an unchanged frame without events takes 5 bytes. The decoder
  // must start from the same 0 by 0.
  int w = 0, h = 0;
  for (const auto& f : r.frames) {
    o.f32(f.dt);
    const bool resized = f.screen_width != w || f.screen_height != h;
    o.u8(static_cast<uint8_t>((resized ? 1 : 0) | (f.events.empty() ? 0 : 2)));
    if (resized) {
      o.i32(w = f.screen_width);
      o.i32(h = f.screen_height);
    }
    if (!f.events.empty()) {
      o.u32(static_cast<uint32_t>(f.events.size()));
      for (const auto& e : f.events) write_event(o, e);
    }
  }
  o.str(r.final_hash);
  const uint64_t length = o.bytes.size() - kHeader;
  // Fills in the length at bytes 12 to 19. This has to precede the checksum, which covers the
  // header as well.
  for (int i = 0; i < 8; ++i) o.bytes[sizeof kMagic + 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
  o.u32(crc32(o.bytes));
  // The bytes are a member of a local object, so without the move the return would copy them.
  return std::move(o.bytes);
}

IoResult<Replay> decode_replay(std::span<const uint8_t> bytes) {
  using Result = IoResult<Replay>;
  // The size test also keeps the subtractions below from going under zero.
  if (bytes.size() < kHeader + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return Result::failure("not a replay file");
  In head(bytes.subspan(sizeof kMagic));
  const uint32_t revision = head.u32();
  const uint64_t length = head.u64();
  // Tested before length and checksum, so a file of another revision is reported as such and not
  // as damaged.
  if (revision != Replay::kVersion) return Result::failure("replay of another format (" + std::to_string(revision) + ")");
  // Compared as 64-bit values before the length is narrowed to size_t.
  if (length > bytes.size() - kHeader - 4) return Result::failure("truncated replay file");
  const size_t end = kHeader + static_cast<size_t>(length);
  In crc(bytes.subspan(end));
  if (crc32(bytes.first(end)) != crc.u32()) return Result::failure("replay file checksum mismatch");

  In in(bytes.subspan(kHeader, static_cast<size_t>(length)));
  Replay r;
  r.seed = in.u64();
  // The number passed to each count is the smallest encoded item: 4 for an empty string, 13 for a
  // command (8 + 1 + 4), 16 for a save (4 + 8 + 4). These must follow the encoder when a field is
  // added. The loops also stop at the first failed read.
  for (uint32_t n = in.count(4); n-- > 0 && in.ok;) r.args.push_back(in.str());
  r.no_sound_frame = static_cast<int64_t>(in.u64());
  for (uint32_t n = in.count(13); n-- > 0 && in.ok;) {
    ReplayCommand c;
    c.before_frame = in.u64();
    c.script = in.u8() != 0;
    c.text = in.str();
    r.commands.push_back(std::move(c));
  }
  if (in.u8()) r.prefs = in.str();
  for (uint32_t n = in.count(16); n-- > 0 && in.ok;) {
    ReplayFile f;
    f.name = in.str();
    f.mtime_ns = static_cast<int64_t>(in.u64());
    f.bytes = in.str();
    r.saves.push_back(std::move(f));
  }
  for (uint32_t n = in.count(16); n-- > 0 && in.ok;) {
    MeasurerAnswers m;
    m.first_frame = in.u64();
    for (uint32_t k = in.count(13); k-- > 0 && in.ok;) {
      std::string text = in.str();
      const uint32_t size = in.u32();
      const bool bold = in.u8() != 0;
      // The key's parts are read into locals first because an assignment evaluates its right side
      // before its left; read inline, they would come after the width and out of file order.
      m.widths[{std::move(text), size, bold}] = in.f32();
    }
    for (uint32_t k = in.count(8); k-- > 0 && in.ok;) {
      const uint32_t size = in.u32();
      m.line_heights[size] = in.f32();
    }
    r.measurers.push_back(std::move(m));
  }
  int w = 0, h = 0;
  for (uint32_t n = in.count(5); n-- > 0 && in.ok;) {
    ReplayFrame f;
    f.dt = in.f32();
    const uint8_t flags = in.u8();
    // An unknown flag could mean extra fields this reader cannot skip, so it counts as damage.
    if (flags & ~3u) in.ok = false;
    if (flags & 1) {
      w = in.i32();
      h = in.i32();
    }
    // A frame without a size of its own takes over the last one read.
    f.screen_width = w;
    f.screen_height = h;
    if (flags & 2)
      for (uint32_t k = in.count(1); k-- > 0 && in.ok;) {
        InputEvent e;
        if (read_event(in, e)) f.events.push_back(std::move(e));
      }
    r.frames.push_back(std::move(f));
  }
  r.final_hash = in.str();
  // The payload must be used up exactly; leftover bytes mean the fields did not line up.
  if (in.ok && in.left() != 0) in.ok = false;
  if (!in.ok) return Result::failure("damaged replay file");
  return {std::move(r), {}};
}

// The recording outlives the recorder in the hooks it installs (the Ui and Input services may
// be destroyed after it), so it is shared with them.
struct SessionRecorder::Recording {
  Replay replay;
  // Cleared when the recorder is destroyed. Measurers still in use then only pass answers through,
  // and the frame observer does nothing.
  bool on = false;
  bool paused = false;
  // Turns false when the frame limit drops a frame; what was recorded up to there is kept.
  bool complete = true;
};

// Passes each question to the real measurer and notes the answer under its own generation. It
// holds an index rather than a pointer because the list of generations may grow and move.
class SessionRecorder::Measurer final : public TextMeasurer {
 public:
  Measurer(std::shared_ptr<Recording> r, size_t generation, std::unique_ptr<TextMeasurer> inner)
      : r_(std::move(r)), generation_(generation), inner_(std::move(inner)) {}
  float width(std::string_view utf8, float pixel_size, bool bold) const override {
    const float w = inner_->width(utf8, pixel_size, bold);
    // The first answer to a question is kept and repeats change nothing. Only on is tested, not
    // paused, so measurements made during a pause are recorded too.
    if (r_->on) r_->replay.measurers[generation_].widths.try_emplace({std::string(utf8), std::bit_cast<uint32_t>(pixel_size), bold}, w);
    return w;
  }
  float line_height(float pixel_size) const override {
    const float h = inner_->line_height(pixel_size);
    if (r_->on) r_->replay.measurers[generation_].line_heights.try_emplace(std::bit_cast<uint32_t>(pixel_size), h);
    return h;
  }

 private:
  std::shared_ptr<Recording> r_;
  size_t generation_;
  std::unique_ptr<TextMeasurer> inner_;
};

SessionRecorder::SessionRecorder(Engine& engine) : engine_(engine), r_(std::make_shared<Recording>()) {}

SessionRecorder::~SessionRecorder() { r_->on = false; }

bool SessionRecorder::recording() const { return r_->on; }
bool SessionRecorder::complete() const { return r_->complete; }
const Replay& SessionRecorder::replay() const { return r_->replay; }

// Copies the preference and save files as they are at this call, so it has to run before the
// session changes them. A file that cannot be read is left out and does not stop the recording.
void SessionRecorder::start(uint64_t seed, std::vector<std::string> args) {
  Replay& replay = r_->replay;
  replay = Replay{};
  replay.seed = seed;
  replay.args = std::move(args);
  Files& files = engine_.files();
  const fs::path data = files.data_dir();
  if (files.file_exists(data / "prefs.json"))
    if (auto text = files.read_string(data / "prefs.json")) replay.prefs = std::move(*text);
  if (auto listed = files.list_files(data / kSaveFolder))
    for (const FileEntry& e : *listed)
      if (auto bytes = files.read_string(e.path)) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(e.last_write.time_since_epoch()).count();
        replay.saves.push_back({e.name, static_cast<int64_t>(ns), std::move(*bytes)});
      }
  r_->on = true;
  r_->complete = true;
  // The observer holds the engine and the shared recording but not the recorder, since it may be
  // called after the recorder is gone.
  Engine& engine = engine_;
  engine_.input().set_frame_observer([r = r_, &engine](const std::vector<InputEvent>& events) {
    if (!r->on || r->paused) return;
    if (r->replay.frames.size() >= kMaxFrames) {
      // Completeness is still true only the first time here, so the warning appears once.
      if (r->complete) log::warn("replay: the session is too long to record further; its replay ends here");
      r->complete = false;
      return;
    }
    // A window without a sound device told the player so; a replay tells it at the same point.
    if (r->replay.no_sound_frame < 0 && engine.service<Notices>().told(Notice::NoSound))
      r->replay.no_sound_frame = static_cast<int64_t>(r->replay.frames.size());
    // Until this push the frame count equals this frame's own index, which is what the sound check
    // above stores.
    r->replay.frames.push_back({engine.time.unscaledDeltaTime, engine.screen_width, engine.screen_height, events});
  });
  // Each measurer the widgets are given opens a new generation, starting at the next frame to be
  // recorded.
  engine_.ui().set_measurer_wrap([r = r_](std::unique_ptr<TextMeasurer> inner) -> std::unique_ptr<TextMeasurer> {
    MeasurerAnswers answers;
    answers.first_frame = r->replay.frames.size();
    r->replay.measurers.push_back(std::move(answers));
    return std::make_unique<Measurer>(r, r->replay.measurers.size() - 1, std::move(inner));
  });
}

void SessionRecorder::set_paused(bool paused) { r_->paused = paused; }

void SessionRecorder::note_command(bool script, std::string text) {
  // The count of frames so far is the index of the next one: with frames 0 to 2 recorded, the
  // command is marked to run before frame 3.
  if (r_->on) r_->replay.commands.push_back({r_->replay.frames.size(), script, std::move(text)});
}

IoStatus SessionRecorder::write(const fs::path& file, std::string_view final_hash) {
  // Works on a copy, so recording can go on and be written again later with another hash.
  Replay out = r_->replay;
  out.final_hash = std::string(final_hash);
  return engine_.files().write_atomic(file, encode_replay(out));
}

// Overwrites files in the engine's data folder. Preferences are loaded once, on first use, so this
// must run before anything reads them. The first failed write ends the preparation with its
// status, before the playback measurer is installed.
IoStatus prepare_replay(Engine& engine, const Replay& replay) {
  Files& files = engine.files();
  const fs::path data = files.data_dir();
  // When none were recorded, a preference file already in the folder is left as it is.
  if (replay.prefs)
    if (auto s = files.write_atomic(data / "prefs.json", *replay.prefs); !s) return s;
  if (!replay.saves.empty())
    if (auto s = files.create_folder(data / SessionRecorder::kSaveFolder); !s) return s;
  for (const ReplayFile& f : replay.saves) {
    // Only a file name, inside the save folder, whatever the replay says.
    const fs::path target = data / SessionRecorder::kSaveFolder / safe_file_name(f.name);
    if (auto s = files.write_atomic(target, f.bytes); !s) return s;
    std::error_code ec;
    const auto when = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::nanoseconds(f.mtime_ns)));
    // A failure to set the time is ignored; only failed writes stop the preparation.
    fs::last_write_time(target, file_time(when), ec);
  }
  auto& state = engine.service<Playback>().state;
  state->replay = &replay;
  state->generation = 0;
  state->misses = 0;
  engine.ui().set_text_measurer(std::make_unique<PlaybackMeasurer>(state));
  return {};
}

// The index must be within the recorded frames. Console commands are not run here: the caller has
// to run those marked for this frame first.
void play_frame(Engine& engine, const Replay& replay, size_t index) {
  const ReplayFrame& f = replay.frames[index];
  auto& state = engine.service<Playback>().state;
  // Several measurers may start at the same frame, and the last one wins. With first frames 0, 0
  // and 120, frame 0 uses generation 1 and frame 120 moves on to generation 2.
  while (state->generation + 1 < replay.measurers.size() && replay.measurers[state->generation + 1].first_frame <= index)
    ++state->generation;
  if (replay.no_sound_frame == static_cast<int64_t>(index)) engine.service<Notices>().post(Notice::NoSound);
  engine.screen_width = f.screen_width;
  engine.screen_height = f.screen_height;
  Input& input = engine.input();
  for (const InputEvent& e : f.events) input.push(e);
  // Comes last, so the step runs with the recorded window size and events already in place.
  engine.step(f.dt);
}

// Zero means that every measurement asked for since prepare_replay was found in the recording.
size_t replay_measure_misses(Engine& engine) { return engine.service<Playback>().state->misses; }

}  // namespace platform
