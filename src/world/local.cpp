/*
 * Tints a local's map marker, and does nothing while no marker is set.
 */
#include "world/local.h"

namespace karvell {

void Local_Scripts::GetColor(platform::Color owner_colour) {
  if (IdGpCapture != kNone) tint(owner_colour);
}

void Local_Scripts::tint(platform::Color colour) {
  if (marker) marker->color = colour;
}

}  // namespace karvell
