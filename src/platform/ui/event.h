// A list of callbacks added at run time (button clicks, value changes).
#pragma once

#include <functional>
#include <vector>

namespace platform {

template <class... Args>
class UiEvent {
 public:
  using Fn = std::function<void(Args...)>;
  void AddListener(Fn fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listener_count() const { return listeners_.size(); }
  // Listeners added or removed by a listener take effect from the next Invoke.
  void Invoke(Args... args) const {
    const auto copy = listeners_;
    for (const auto& fn : copy) fn(args...);
  }

 private:
  std::vector<Fn> listeners_;
};

}  // namespace platform
