// The parts of content/ the generators draw from: catalogues, groups, icons, sectors and texts.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

using Json = nlohmann::json;

struct Content {
  std::filesystem::path dir;
  Json weapons, armour, equipment, artifacts, mutants, npcs;
  Json groups, icons, interface, mercenaries, skirmish;
  std::vector<Json> sectors;  // by sector id
  // texts[lang][file stem] = lines of content/text/<lang>/<file>.txt
  std::map<std::string, std::map<std::string, std::vector<std::string>>> texts;

  static Content load(const std::filesystem::path& dir);

  // The element `index` of the "&"-separated list on `line` of a text file, or "".
  std::string text_element(const std::string& lang, const std::string& file, size_t line, size_t index) const;
  // Every string in the JSON files shaped like an asset key ("items/weapon/sparrow").
  std::set<std::string> referenced_keys() const;
};

// Ground (x, z) in -7..7 to a point of a picture of size px whose square shows the whole ground.
struct GroundFrame {
  float size_px;
  float to_x(float gx) const { return (gx + 7.0f) / 14.0f * size_px; }
  float to_y(float gz) const { return (7.0f - gz) / 14.0f * size_px; }
  float scale() const { return size_px / 14.0f; }  // pixels per ground unit
};

uint32_t parse_colour(const std::string& hex, uint32_t fallback);

}  // namespace assetgen
