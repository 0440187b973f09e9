// The list of generation tasks, the sink every task hands its files to, and the manifest.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "image.h"
#include "sound.h"

namespace assetgen {

struct Content;

struct ManifestEntry {
  std::string name;  // asset name, no extension
  std::string kind;  // "image", "sound", "font", "text"
  std::string file;  // path relative to the asset folder
  int width = 0, height = 0;
  float seconds = 0;
  size_t bytes = 0;
};

class Sink {
 public:
  explicit Sink(std::filesystem::path out) : out_(std::move(out)) {}

  // Lossless PNG.
  void image(const std::string& name, const Image& img, bool keep_alpha = true);
  // An opaque picture as a high-quality JPEG: for the big painted maps, where PNG costs five
  // times the bytes for differences nobody can see.
  void photo(const std::string& name, const Image& img);
  // Ogg Vorbis.
  void sound(const std::string& name, const Wave& w);
  void file(const std::string& name, const std::string& ext, const std::string& kind, const std::vector<uint8_t>& bytes);
  // A named, ordered list of asset names (ambience, clip variants) that game code can read.
  void list(const std::string& name, std::vector<std::string> names);
  // Extra structured data for the manifest (e.g. the global-map layout).
  void data(const std::string& key, std::string json_text);

  std::vector<ManifestEntry> entries() const;
  std::map<std::string, std::vector<std::string>> lists() const;
  std::map<std::string, std::string> extra() const;
  const std::filesystem::path& out() const { return out_; }

 private:
  void write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

  std::filesystem::path out_;
  mutable std::mutex mu_;
  std::vector<ManifestEntry> entries_;
  std::map<std::string, std::vector<std::string>> lists_;
  std::map<std::string, std::string> extra_;
};

struct Context {
  const Content& content;
  uint64_t seed;
  std::string espeak;  // path of espeak-ng
  std::filesystem::path font_source;
  std::filesystem::path font_licence;
};

struct Task {
  std::string name;
  float cost = 1;  // rough relative effort, for scheduling the long ones first
  std::function<void(const Context&, Sink&)> run;
};

using TaskList = std::vector<Task>;

// Each generator family adds its tasks.
void add_map_tasks(const Context& ctx, TaskList& tasks);
void add_item_tasks(const Context& ctx, TaskList& tasks);
void add_people_tasks(const Context& ctx, TaskList& tasks);
void add_mutant_tasks(const Context& ctx, TaskList& tasks);
void add_ui_tasks(const Context& ctx, TaskList& tasks);
void add_sound_tasks(const Context& ctx, TaskList& tasks);
void add_music_tasks(const Context& ctx, TaskList& tasks);
void add_voice_tasks(const Context& ctx, TaskList& tasks);
void add_font_tasks(const Context& ctx, TaskList& tasks);

std::string manifest_json(const Sink& sink, uint64_t seed);

// One PNG per category (first part of the asset name) with every picture laid out on a grid.
void write_contact_sheets(const Sink& sink, const std::filesystem::path& dir, const std::filesystem::path& font);

}  // namespace assetgen
