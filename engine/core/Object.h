#pragma once

#include <memory>
#include <string>

namespace engine {

// Shared between an engine object and every weak reference to it; outlives the object.
struct LifeToken {
    bool Alive = true;
};

// Base of everything the engine owns and may destroy (scene objects and components). A destroyed
// object reads as absent through every Ref and every delegate bound to it.
class Object {
  public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    virtual ~Object() { life_->Alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the engine has destroyed the object (at the end of the frame of the Destroy call).
    bool IsAlive() const { return life_->Alive; }
    const std::shared_ptr<LifeToken>& Life() const { return life_; }

  protected:
    void MarkDead() { life_->Alive = false; }

  private:
    std::shared_ptr<LifeToken> life_;
};

// A weak reference to an engine object: reads as absent (nullptr) once the target is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->Life() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return life_ && life_->Alive ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        target_ = nullptr;
        life_.reset();
    }

  private:
    T* target_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
