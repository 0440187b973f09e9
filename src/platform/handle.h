// Weak handles: "if the squad no longer exists" is asked everywhere, so every scene object and
// component can be referred to by a handle that reads empty the moment it is destroyed.
#pragma once

#include <memory>

namespace platform {

class Tracked {
 public:
  Tracked() : token_(std::make_shared<Tracked*>(this)) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { *token_ = nullptr; }

  const std::shared_ptr<Tracked*>& token() const { return token_; }
  bool alive() const { return *token_ != nullptr; }

 protected:
  // Handles read empty from now on; the memory itself may live on until the end of the frame.
  void invalidate() { *token_ = nullptr; }

 private:
  std::shared_ptr<Tracked*> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target && target->alive()) token_ = target->token();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return token_ && *token_ ? static_cast<T*>(*token_) : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() { token_.reset(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  std::shared_ptr<Tracked*> token_;
};

}  // namespace platform
