// Shared by the asset tests: where the built assets and the content are, and small readers.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace karvell::asset_tests {

namespace fs = std::filesystem;

inline fs::path env_dir(const char* name, const fs::path& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? fs::path(v) : fallback;
}
inline fs::path asset_dir() { return env_dir("KARVELL_ASSET_DIR", fs::path(KARVELL_SOURCE_DIR) / "build" / "assets"); }
inline fs::path content_dir() { return env_dir("KARVELL_CONTENT_DIR", fs::path(KARVELL_SOURCE_DIR) / "content"); }

inline std::vector<uint8_t> read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline nlohmann::json read_json(const fs::path& p) {
  std::ifstream in(p);
  return nlohmann::json::parse(in);
}

// The content's JSON files the game reads, in a fixed order.
inline std::vector<fs::path> content_json_files() {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(content_dir()))
    if (e.path().extension() == ".json" && e.path().parent_path().filename() != "text") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace karvell::asset_tests
