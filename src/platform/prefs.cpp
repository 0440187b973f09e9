#include "platform/prefs.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"

// File layout, format 1:
//   {"format": 1, "values": {"<key>": {"int": 5} | {"float": 0.5} | {"string": "text"}, ...}}
// A float that is not finite is stored as the string "nan", "inf" or "-inf", which JSON numbers
// cannot carry.

namespace platform {

Prefs& Engine::prefs() { return service<Prefs>(); }

namespace {

using nlohmann::json;
constexpr int kFormat = 1;

json float_to_json(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  // The float's shortest decimal form, so the file says 0.7 rather than 0.699999988079071;
  // it reads back as the same float.
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
  double d = 0.0;
  std::from_chars(buffer, end, d);
  return d;
}

bool float_from_json(const json& j, float& out) {
  if (j.is_number()) {
    out = static_cast<float>(j.get<double>());
    return true;
  }
  if (!j.is_string()) return false;
  const auto& s = j.get_ref<const std::string&>();
  if (s == "nan") out = std::numeric_limits<float>::quiet_NaN();
  else if (s == "inf") out = std::numeric_limits<float>::infinity();
  else if (s == "-inf") out = -std::numeric_limits<float>::infinity();
  else return false;
  return true;
}

}  // namespace

Prefs::Prefs(Engine& engine) : engine_(engine) {}

void Prefs::ensure_loaded() {
  if (loaded_) return;
  loaded_ = true;
  load();
}

void Prefs::load() {
  Files& files = engine_.files();
  auto path = files.data_dir() / kFileName;
  files.remove_stale_temp_files(files.data_dir());
  std::error_code ec;
  if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) return;
  auto text = files.read_string(path, kMaxFileBytes);
  if (!text) {
    // Whatever the file holds may be the player's settings: it stays as it is, and nothing this
    // run changes is written over it.
    memory_only_ = true;
    problem_ = text.error;
    log::warn_once("prefs-read", "preferences file cannot be read (" + text.error +
                                     "); starting from defaults and keeping changes in memory only, the file is left untouched");
    return;
  }

  bool damaged = false;
  try {
    json root = json::parse(*text, nullptr, /*allow_exceptions=*/false);
    const json* values = nullptr;
    if (root.is_object() && root.contains("format") && root["format"].is_number_integer() &&
        root["format"].get<int64_t>() >= 1 && root.contains("values") && root["values"].is_object())
      values = &root["values"];
    if (!values) {
      damaged = true;
    } else {
      for (const auto& [key, entry] : values->items()) {
        if (!entry.is_object() || entry.size() != 1) {
          damaged = true;
          continue;
        }
        auto first = entry.begin();
        const std::string& kind = first.key();
        const json& v = first.value();
        float f = 0.0f;
        if (kind == "int" && v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
            v.get<int64_t>() <= std::numeric_limits<int>::max())
          values_[key] = static_cast<int>(v.get<int64_t>());
        else if (kind == "float" && float_from_json(v, f))
          values_[key] = f;
        else if (kind == "string" && v.is_string())
          values_[key] = v.get<std::string>();
        else
          damaged = true;
      }
    }
  } catch (const std::exception&) {
    damaged = true;
  }
  if (!damaged) return;

  // Whatever could not be read survives in the copy; the next change rewrites the file. Without
  // the copy the original stays where it is.
  auto copied = files.write_atomic(files.data_dir() / kBadCopyName, *text);
  if (!copied) {
    memory_only_ = true;
    problem_ = "damaged, and no copy could be kept: " + copied.error;
  }
  log::warn_once("prefs-corrupt", "preferences file damaged; kept what was readable (" + std::to_string(values_.size()) +
                                      " values), the original is " +
                                      (copied ? "saved as " + std::string(kBadCopyName)
                                              : "left in place, changes stay in memory only (no copy: " + copied.error + ")"));
}

const std::string& Prefs::problem() {
  ensure_loaded();
  return problem_;
}

bool Prefs::save() {
  if (memory_only_) return false;
  json values = json::object();
  for (const auto& [key, value] : values_) {
    if (auto* i = std::get_if<int>(&value)) values[key] = {{"int", *i}};
    else if (auto* f = std::get_if<float>(&value)) values[key] = {{"float", float_to_json(*f)}};
    else values[key] = {{"string", std::get<std::string>(value)}};
  }
  json root = {{"format", kFormat}, {"values", std::move(values)}};
  // Text that is not valid UTF-8 is written with replacement characters rather than failing.
  std::string text = root.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
  Files& files = engine_.files();
  auto written = files.write_atomic(files.data_dir() / kFileName, text);
  if (!written) log::warn_once("prefs-write", "preferences not saved: " + written.error);
  return static_cast<bool>(written);
}

template <class T>
T Prefs::get(std::string_view key, T default_value) {
  ensure_loaded();
  auto it = values_.find(key);
  if (it == values_.end()) return default_value;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return default_value;
}

bool Prefs::set(std::string_view key, Value value) {
  ensure_loaded();
  auto it = values_.find(key);
  if (it == values_.end()) values_.emplace(std::string(key), std::move(value));
  else it->second = std::move(value);
  return save();
}

int Prefs::GetInt(std::string_view key, int default_value) { return get<int>(key, default_value); }
float Prefs::GetFloat(std::string_view key, float default_value) { return get<float>(key, default_value); }
std::string Prefs::GetString(std::string_view key, std::string_view default_value) {
  return get<std::string>(key, std::string(default_value));
}

bool Prefs::SetInt(std::string_view key, int value) { return set(key, value); }
bool Prefs::SetFloat(std::string_view key, float value) { return set(key, value); }
bool Prefs::SetString(std::string_view key, std::string_view value) { return set(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) {
  ensure_loaded();
  return values_.find(key) != values_.end();
}

bool Prefs::DeleteKey(std::string_view key) {
  ensure_loaded();
  auto it = values_.find(key);
  if (it == values_.end()) return true;
  values_.erase(it);
  return save();
}

bool Prefs::DeleteAll() {
  ensure_loaded();
  values_.clear();
  return save();
}

}  // namespace platform
