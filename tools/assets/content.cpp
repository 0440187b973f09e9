/*
 * Loads the content folder into one Content value and answers questions about it. load reads the
 * JSON files, then the sector files and the Russian and English texts; a missing catalogue or
 * groups.json stops it with an exception, while the other named files fall back to an empty array.
 * text_element and referenced_keys only read what load has filled in, so on a default-made Content
 * they find nothing.
 */
#include "content.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace fs = std::filesystem;

static Json read_json(const fs::path& p, bool required = true) {
  std::ifstream in(p);
  if (!in) {
    if (required) throw std::runtime_error("missing content file " + p.string());
    return Json::array();
  }
  try {
    return Json::parse(in);
  } catch (const std::exception& e) {
    throw std::runtime_error(p.string() + ": " + e.what());
  }
}

// A line ends at each newline and at the end of the text, so a final newline adds an empty last
// line: a, newline, b, newline gives a, b and an empty string.
static std::vector<std::string> read_lines(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string all = ss.str();
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i <= all.size(); ++i)
    if (i == all.size() || all[i] == '\n') {
      lines.push_back(all.substr(start, i - start));
      start = i + 1;
    }
  return lines;
}

Content Content::load(const fs::path& dir) {
  Content c;
  c.dir = dir;
  c.weapons = read_json(dir / "catalogue/weapons.json");
  c.armour = read_json(dir / "catalogue/armour.json");
  c.equipment = read_json(dir / "catalogue/equipment.json");
  c.artifacts = read_json(dir / "catalogue/artifacts.json");
  c.mutants = read_json(dir / "catalogue/mutants.json");
  c.npcs = read_json(dir / "catalogue/npcs.json");
  c.groups = read_json(dir / "groups.json");
  c.icons = read_json(dir / "icons.json", false);
  c.interface = read_json(dir / "interface.json", false);
  c.mercenaries = read_json(dir / "mercenaries.json", false);
  c.skirmish = read_json(dir / "skirmish.json", false);
  std::vector<fs::path> sector_files;
  if (fs::exists(dir / "sectors"))
    for (const auto& e : fs::directory_iterator(dir / "sectors"))
      if (e.path().extension() == ".json") sector_files.push_back(e.path());
  // Directory order is not fixed; sorting the paths first makes the result repeatable when ids are
  // equal.
  std::sort(sector_files.begin(), sector_files.end());
  for (const auto& p : sector_files) c.sectors.push_back(read_json(p));
  std::sort(c.sectors.begin(), c.sectors.end(),
            [](const Json& a, const Json& b) { return a.value("IdSector", 0) < b.value("IdSector", 0); });
  for (const char* lang : {"ru", "en"}) {
    fs::path td = dir / "text" / lang;
    if (!fs::exists(td)) continue;
    for (const auto& e : fs::directory_iterator(td))
      if (e.path().extension() == ".txt") c.texts[lang][e.path().stem().string()] = read_lines(e.path());
  }
  return c;
}

// An empty result may mean an empty element or a missing language, file, line or index. With
// a&b&c, index 1 starts after the first & and returns b.
std::string Content::text_element(const std::string& lang, const std::string& file, size_t line, size_t index) const {
  auto l = texts.find(lang);
  if (l == texts.end()) return "";
  auto f = l->second.find(file);
  if (f == l->second.end() || line >= f->second.size()) return "";
  const std::string& s = f->second[line];
  size_t start = 0, k = 0;
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == '&') {
      if (k++ == index) return s.substr(start, i - start);
      start = i + 1;
    }
  return "";
}

static void collect(const Json& j, std::set<std::string>& out) {
  static const std::regex key(R"(^[a-z][a-z0-9_]*(/[a-z0-9_]+)+$)");
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s.size() < 200 && std::regex_match(s, key)) out.insert(s);
  } else if (j.is_array() || j.is_object()) {
    // Looping over a JSON object yields its values, so property names are not collected.
    for (const auto& v : j) collect(v, out);
  }
}

std::set<std::string> Content::referenced_keys() const {
  std::set<std::string> out;
  for (const Json* j : {&weapons, &armour, &equipment, &artifacts, &mutants, &npcs, &groups, &icons, &interface,
                        &mercenaries, &skirmish})
    collect(*j, out);
  for (const auto& s : sectors) collect(s, out);
  return out;
}

// Takes exactly # and six more characters, so #FF8000 gives 0xFF8000; other lengths, and digits
// that stoul rejects, give the fallback.
uint32_t parse_colour(const std::string& hex, uint32_t fallback) {
  if (hex.size() != 7 || hex[0] != '#') return fallback;
  try {
    return static_cast<uint32_t>(std::stoul(hex.substr(1), nullptr, 16));
  } catch (...) {
    return fallback;
  }
}

}  // namespace assetgen
