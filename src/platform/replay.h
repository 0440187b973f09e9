// Recorded sessions: the seed, the start options, the files the session started from, and each
// frame's raw input, time step and window size, so that a run can be repeated headless exactly.
// What the window's fonts measured goes along too: widget layout (and so which widget a click
// hits) depends on text widths, and a headless run has no fonts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/input_events.h"
#include "platform/ui/text_layout.h"

namespace platform {

struct ReplayFile {
  std::string name;
  int64_t mtime_ns = 0;  // the save list is ordered by it
  std::string bytes;
};

struct ReplayFrame {
  float dt = 0;  // unscaled seconds, as the frame used it
  int screen_width = 0, screen_height = 0;
  std::vector<InputEvent> events;
};

// What one text measurer answered while it was in place, from frame `first_frame` on.
struct MeasurerAnswers {
  uint64_t first_frame = 0;
  std::map<std::tuple<std::string, uint32_t, bool>, float> widths;  // (text, size bits, bold)
  std::map<uint32_t, float> line_heights;                           // size bits
};

// Commands of the development console that ran between frames: before frame `before_frame`.
struct ReplayCommand {
  uint64_t before_frame = 0;
  bool script = false;  // a script of lines, else one line of ";"-separated commands
  std::string text;
};

struct Replay {
  static constexpr uint32_t kVersion = 1;
  uint64_t seed = 1;
  std::vector<std::string> args;       // the session's start options
  // The frame before which the session found it had no sound device (and told the player); -1 none.
  int64_t no_sound_frame = -1;
  std::vector<ReplayCommand> commands;
  std::optional<std::string> prefs;    // prefs.json at the start, when there was one
  std::vector<ReplayFile> saves;       // the save folder at the start
  std::vector<MeasurerAnswers> measurers;
  std::vector<ReplayFrame> frames;
  std::string final_hash;              // the state hash the session printed at its end
};

std::vector<uint8_t> encode_replay(const Replay& replay);
// Never throws; a file that fails any check gives the reason.
IoResult<Replay> decode_replay(std::span<const uint8_t> bytes);

// Records the engine's session from start() on: every frame's raw input (scripted input
// included), time step and window size, and every text measurer's answers.
class SessionRecorder : public Service {
 public:
  static constexpr std::string_view kSaveFolder = "savefileskv";
  // A session longer than this (six hours at 60 frames a second) stops being recorded.
  static constexpr size_t kMaxFrames = 6u * 3600u * 60u;

  explicit SessionRecorder(Engine& engine);
  ~SessionRecorder() override;

  // Takes the data folder's preferences and saves as the starting point; call before anything
  // of the session has run.
  void start(uint64_t seed, std::vector<std::string> args);
  bool recording() const;
  // False once the session outgrew kMaxFrames.
  bool complete() const;
  const Replay& replay() const;
  // Writes what was recorded so far, with the state hash the session printed.
  IoStatus write(const std::filesystem::path& file, std::string_view final_hash);
  // Console commands are not input: the session notes them where they ran, and the frames they
  // step themselves are not recorded (a replay runs the commands again).
  void note_command(bool script, std::string text);
  void set_paused(bool paused);

 private:
  struct Recording;
  class Measurer;

  Engine& engine_;
  std::shared_ptr<Recording> r_;
};

// Puts a replay's starting point in place: its preferences and saves into the engine's data
// folder (which should be empty) and the recorded text measurements into the Ui. Then
// play_frame steps frame `index` as the session did.
IoStatus prepare_replay(Engine& engine, const Replay& replay);
void play_frame(Engine& engine, const Replay& replay, size_t index);
// Measurements asked for during playback that the session never made: the run left the
// recorded path (or its texts differ from the recording build's).
size_t replay_measure_misses(Engine& engine);

}  // namespace platform
