// The content check: everything the game's rules take for granted about its data (ids equal
// positions, list lengths of the text files, ids that templates, traders, stashes, anomalies,
// trophies, corpse rolls, quests and mercenaries name, a connected campaign map, walkable
// sectors...). The game itself trusts its content; this is where the trust is earned.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace karvell {

struct ContentViolation {
  std::string file;      // relative to the content folder
  std::string position;  // JSON path, or "line N, element K" in a text file
  std::string message;
  std::string to_string() const;  // "file: position: message"
};

// Checks the whole content folder, texts of both languages included. Empty means clean.
std::vector<ContentViolation> check_content(const std::filesystem::path& content_dir);

}  // namespace karvell
