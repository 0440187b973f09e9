// The font is not drawn here: a Debian package ships it, and it is copied with its licence.
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "content.h"
#include "registry.h"

namespace assetgen {

static std::vector<uint8_t> read_all(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string() + " (install fonts-dejavu-core: scripts/deps.sh)");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void add_font_tasks(const Context& ctx, TaskList& tasks) {
  tasks.push_back({"fonts/main", 0.1f, [](const Context& c, Sink& sink) {
                     sink.file("fonts/main", ".ttf", "font", read_all(c.font_source));
                     // The bold face sits beside the regular one in the same package.
                     auto bold = c.font_source.parent_path() / (c.font_source.stem().string() + "-Bold.ttf");
                     if (std::filesystem::exists(bold)) sink.file("fonts/bold", ".ttf", "font", read_all(bold));
                     sink.file("fonts/LICENSE", ".txt", "text", read_all(c.font_licence));
                   }});
  (void)ctx;
}

}  // namespace assetgen
