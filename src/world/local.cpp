#include "world/local.h"

#include "sim/main_script.h"
#include "world/loader.h"

namespace karvell {

void Local_Scripts::GetColor() {
  if (IdGpCapture == kNone || !Loader::msc) return;
  tint(Loader::msc->GetColorToActor(IdGpCapture));
}

void Local_Scripts::tint(platform::Color colour) {
  if (marker) marker->color = colour;
}

}  // namespace karvell
