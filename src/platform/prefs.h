// The preference store: values that outlive a campaign, by text key, of three kinds.
// Kept in "prefs.json" in the data folder, loaded on first use and rewritten (atomically) on
// every change. A key holds one kind at a time; reading it as another kind gives the default.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine.h"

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
  // A file that could not be read is copied here before anything replaces it.
  static constexpr std::string_view kBadCopyName = "prefs.json.bad";

 private:
  using Value = std::variant<int, float, std::string>;
  void ensure_loaded();
  void load();
  bool save();
  template <class T>
  T get(std::string_view key, T default_value);
  bool set(std::string_view key, Value value);

  Engine& engine_;
  bool loaded_ = false;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace platform
