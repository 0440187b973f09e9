// The shared look: palette of the field terminal and the text-free pictograms that HUD buttons,
// class icons and markers are built from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "raster.h"

namespace assetgen {

namespace pal {
constexpr uint32_t panel = 0x1E211B;
constexpr uint32_t panel_hi = 0x2C3127;
constexpr uint32_t panel_lo = 0x13150F;
constexpr uint32_t amber = 0xFFCB70;
constexpr uint32_t amber_dim = 0xA8864A;
constexpr uint32_t text = 0xE8E4D8;
constexpr uint32_t grey = 0x9A9A8E;
constexpr uint32_t green = 0x99FF9C;
constexpr uint32_t orange = 0xFF8A3D;
constexpr uint32_t red = 0xD4432B;
constexpr uint32_t steel = 0x6F746A;
constexpr uint32_t steel_dark = 0x3B3F38;
constexpr uint32_t rust = 0x8A4B2A;
constexpr uint32_t olive = 0x4F5A36;
constexpr uint32_t ink = 0x0B0C09;
}  // namespace pal

// Pixels per unit of the 800 x 450 reference canvas at 1080p.
constexpr float kUiScale = 2.4f;

// A pictogram in the unit square (y down), or an empty path for an unknown id.
Path pictogram(std::string_view id);
const std::vector<std::string>& pictogram_ids();

// The pictogram drawn into a size x size picture: filled with `colour`, a dark rim and a soft
// shadow so it reads on light and dark ground alike.
Image pictogram_icon(std::string_view id, int size, RGBA colour, float margin = 0.12f);

// The second icon pack's look: a figure redrawn as an amber sketch on a dark terminal screen.
Image sketch_portrait(const Image& src, uint64_t seed);

}  // namespace assetgen
