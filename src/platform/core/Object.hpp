// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>

namespace Platform {

namespace Detail {
// Shared by an object and every handle to it; cleared when the object is released.
struct Life {
    bool alive = true;
};
}  // namespace Detail

// Base of everything the engine owns and may destroy (game objects and components). Handles
// (Ref) follow the object's life and never dangle.
class Object {
public:
    Object() : _life(std::make_shared<Detail::Life>()) {}
    virtual ~Object() { _life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Detail::Life>& LifeToken() const { return _life; }

private:
    std::shared_ptr<Detail::Life> _life;
};

// A weak handle to an engine object. It tests false once the target has been destroyed (at the
// end of the frame in which Destroy was called); it never dangles. Dereferencing an empty or
// dead handle throws std::logic_error.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit, like a pointer
    Ref(T* target) {        // NOLINT: implicit, like a pointer
        if (target != nullptr) {
            _target = target;
            _life = static_cast<const Object*>(target)->LifeToken();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

    T* Get() const { return _life && _life->alive ? _target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset() {
        _target = nullptr;
        _life.reset();
    }

private:
    T& Checked() const {
        T* target = Get();
        if (target == nullptr) {
            throw std::logic_error(_life ? "the object behind this reference was destroyed"
                                         : "empty object reference");
        }
        return *target;
    }

    T* _target = nullptr;
    std::shared_ptr<Detail::Life> _life;
};

}  // namespace Platform
