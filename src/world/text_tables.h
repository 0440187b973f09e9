// How the localised text files are cut: lines at line feed only (a carriage return before it
// stays in the line), lists at "&"; empty pieces stay and nothing is trimmed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace karvell {

std::vector<std::string> split_lines(std::string_view text);
std::vector<std::string> split_list(std::string_view line);
// Line `n` of `lines`, or an empty line when the file is shorter.
const std::string& line_at(const std::vector<std::string>& lines, size_t n);

}  // namespace karvell
