// The preference store: values that outlive a campaign, by text key, of three kinds.
// Kept in "prefs.json" in the data folder, loaded on first use and rewritten (atomically) on
// every change. A key holds one kind at a time; reading it as another kind gives the default.
// A file that exists but cannot be read (no permission, too large, a read error) is never
// replaced: the run goes on with the values in memory only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine.h"
#include "platform/prefs_format.h"

namespace platform {

class Prefs : public Service {
 public:
  explicit Prefs(Engine& engine);

  int GetInt(std::string_view key, int default_value = 0);
  float GetFloat(std::string_view key, float default_value = 0.0f);
  std::string GetString(std::string_view key, std::string_view default_value = {});

  // Each returns whether the change reached the file. When it did not, the new value is still
  // held for the rest of the run and the failure is reported once.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  static constexpr std::string_view kFileName = "prefs.json";
  // A damaged file is copied here before anything replaces it.
  static constexpr std::string_view kBadCopyName = "prefs.json.bad";
  // A preference file is a few kilobytes; a larger file is refused unread.
  static constexpr uint64_t kMaxFileBytes = 1u << 20;

  // Empty while the file is in order; otherwise why this run's changes are kept in memory only
  // (the file could not be read, or a damaged file could not be kept aside), for the player.
  const std::string& problem();

 private:
  using Value = prefs_format::Value;
  void ensure_loaded();
  void load();
  bool save();
  template <class T>
  T get(std::string_view key, T default_value);
  bool set(std::string_view key, Value value);

  Engine& engine_;
  bool loaded_ = false;
  // Set when the file on disk must not be replaced; see problem().
  bool memory_only_ = false;
  std::string problem_;
  prefs_format::Values values_;
};

}  // namespace platform
