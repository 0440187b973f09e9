// What a local does when a warrior's body enters or leaves its trigger sphere: a sheltering local
// hides the warrior from blowouts, and the warrior's squad may start a capture. It sits beside the
// local's record on the local's object, where the sphere reports.
#pragma once

#include "platform/object.h"

namespace karvell {

class LocalSensor_Scripts : public platform::Component {
 public:
  void OnTriggerEnter(platform::Body& self, platform::Body& other) override;
  void OnTriggerExit(platform::Body& self, platform::Body& other) override;
};

}  // namespace karvell
