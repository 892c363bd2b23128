#pragma once
// Base of everything that lives in a scene, and the handles game code keeps to it.
// A handle reads as empty once its object is gone (destroyed, or its scene unloaded);
// using an empty handle throws MissingObject, which the game host turns into a dropped tick.
#include <memory>
#include <stdexcept>
#include <string>

namespace ck {

class Object;

// Shared between an object and the handles to it; the object clears it when it dies.
struct ObjectToken {
  Object* object = nullptr;
  std::string lastName;
};

class MissingObject : public std::runtime_error {
 public:
  explicit MissingObject(const std::string& what) : std::runtime_error("missing object: " + what) {}
};

class Object {
 public:
  Object() : token_(std::make_shared<ObjectToken>()) { token_->object = this; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { Kill(); }

  const std::shared_ptr<ObjectToken>& token() const { return token_; }
  bool alive() const { return token_->object != nullptr; }
  virtual std::string DebugName() const { return "object"; }

 protected:
  // Called when the object is going away; handles read empty from here on.
  void Kill() {
    if (token_->object) {
      token_->lastName = DebugName();
      token_->object = nullptr;
    }
  }

 private:
  std::shared_ptr<ObjectToken> token_;
};

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) {  // NOLINT: handles convert from pointers like references do
    if (p) {
      token_ = static_cast<const Object*>(p)->token();
      ptr_ = p;
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& o) : token_(o.token_), ptr_(o.ptr_) {}

  // The object, or nullptr when it is gone.
  T* get() const { return (token_ && token_->object) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return get() == nullptr; }

  // The object, or MissingObject naming what was missing.
  T& operator*() const { return *checked(); }
  T* operator->() const { return checked(); }
  T* checked() const {
    if (T* p = get()) return p;
    throw MissingObject(token_ ? token_->lastName : std::string("empty handle"));
  }
  void reset() {
    token_.reset();
    ptr_ = nullptr;
  }
  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  template <typename U>
  friend class Handle;
  std::shared_ptr<ObjectToken> token_;
  T* ptr_ = nullptr;
};

}  // namespace ck
