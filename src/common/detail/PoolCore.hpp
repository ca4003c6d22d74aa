// SPDX-License-Identifier: MIT
#pragma once

// Shared by the two pools (Tessaro::Pool and Staff::Pool::Pool) and their poolable objects;
// include "common/Pool.hpp" or "common/StaffPool.hpp" instead.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/MemoryReport.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Templates.hpp"

namespace Tessaro::Detail {

// The component on every pooled object. Deactivate() is how an object goes back to its pool:
// it deactivates the object and then raises Disabled, to which the pool that handed the object
// out is subscribed. Deactivating the object by other means does not return it.
template <class Self>
class BasicPoolableObject : public Platform::Component {
public:
    Platform::Event<Self&> Disabled;

    void Activate() { GetGameObject().SetActive(true); }
    void Deactivate() {
        GetGameObject().SetActive(false);
        Disabled.Raise(static_cast<Self&>(*this));
    }
};

enum class CopyPlacement {
    // Each copy is a child of the pool's object, at its local origin with no rotation, and
    // goes back under the pool's object when returned.
    ChildOfPool,
    // Each copy is a root with the placement its template gives it, and stays where it is
    // when returned.
    TemplatePlacement,
};

// A pool of copies of one object template (a path of Platform::Templates, such as
// "Game/TileView"). Copies are made on demand: when Pop() finds the pool empty, the growth
// step doubles (10 -> 20 -> 40 ...) and that many copies are built at once. Copies are built
// inactive, so their components wake only when a copy is first handed out; each is named
// "<template name> #<n>", counting from 1 across the pool's life, and gets a Poolable
// component when its template has none. Pop() hands out the copy returned last (last in,
// first out).
template <class Poolable, CopyPlacement Placement>
class PoolCore : public Platform::Component {
public:
    static constexpr int32_t DefaultPoolSize = 10;

    explicit PoolCore(std::string templatePath = {}, int32_t poolSize = DefaultPoolSize)
        : _template(std::move(templatePath)), _poolSize(CheckedSize(poolSize)) {
        // The memory report lists each pool with its copies.
        _reportHandle = Platform::MemoryReport::AddSource([this](auto& items) {
            items.push_back({"pool", _template,
                             std::to_string(_objectIndex) + " made, " +
                                 std::to_string(_pool.size()) + " waiting",
                             0});
        });
    }
    ~PoolCore() override { Platform::MemoryReport::RemoveSource(_reportHandle); }
    PoolCore(const PoolCore&) = delete;
    PoolCore& operator=(const PoolCore&) = delete;

    // The template path copies are built from.
    const std::string& Template() const { return _template; }
    void SetTemplate(std::string path) { _template = std::move(path); }
    // The size of the last growth step (the next one is twice as large); at least 1.
    int32_t PoolSize() const { return _poolSize; }
    void SetPoolSize(int32_t size) { _poolSize = CheckedSize(size); }
    // Copies waiting in the pool.
    size_t AvailableCount() const { return _pool.size(); }

    // Builds PoolSize() copies into the pool now, without changing the growth step.
    void Initialize() { CreateObjects(_poolSize); }

    // Hands out a copy, activated. An empty pool grows first. A template that is not
    // registered or fails to build is a programming error (std::logic_error).
    Poolable& Pop() {
        DropDestroyed();
        if (_pool.empty()) {
            _poolSize *= 2;
            CreateObjects(_poolSize);
        }
        Poolable& poolableObject = *_pool.back();
        _pool.pop_back();
        poolableObject.Disabled.Add(this, &PoolCore::HandleDisabled);
        _handedOut.emplace_back(&poolableObject);
        poolableObject.Activate();
        return poolableObject;
    }

    // The T component of a popped copy, or nullptr when the copy has none.
    template <class T>
    requires std::derived_from<T, Platform::Component> T* Pop() {
        return Pop().template GetComponent<T>();
    }

    // Returns a copy: deactivates it, and the pool that handed it out takes it back.
    void Dispose(Poolable& poolableObject) { poolableObject.Deactivate(); }

    // Returns the copy that carries this component (std::logic_error when its object is not
    // a pooled one).
    template <class T>
    requires std::derived_from<T, Platform::Component> &&
        (!std::derived_from<T, Poolable>)void Dispose(T& component) {
        Poolable* poolableObject = component.template GetComponent<Poolable>();
        if (poolableObject == nullptr) {
            throw std::logic_error("'" + component.Name() + "' is not a pooled object");
        }
        Dispose(*poolableObject);
    }

protected:
    void OnDestroy() override {
        // Copies still handed out outlive the pool; they must not call back into it.
        for (const Platform::Ref<Poolable>& ref : _handedOut) {
            if (Poolable* poolableObject = ref.Get()) {
                poolableObject->Disabled.Remove(this, &PoolCore::HandleDisabled);
            }
        }
        _handedOut.clear();
    }

private:
    static int32_t CheckedSize(int32_t size) {
        if (size < 1) {
            throw std::invalid_argument("a pool grows by at least one object, not " +
                                        std::to_string(size));
        }
        return size;
    }

    // Copies destroyed from outside (with their scene, or by a caller) are forgotten.
    void DropDestroyed() {
        std::erase_if(_pool, [](const Platform::Ref<Poolable>& ref) {
            return ref.Get() == nullptr || ref->IsDestroyPending();
        });
        std::erase_if(_handedOut, [](const Platform::Ref<Poolable>& ref) { return !ref; });
    }

    std::string TemplateName() const {
        const size_t slash = _template.rfind('/');
        return slash == std::string::npos ? _template : _template.substr(slash + 1);
    }

    void CreateObjects(int32_t count) {
        if (_template.empty()) {
            throw std::logic_error("the pool on '" + Name() + "' has no template");
        }
        if (!Platform::Templates::Exists(_template)) {
            throw std::logic_error("the template '" + _template + "' of the pool on '" + Name() +
                                   "' is not registered");
        }
        const std::string templateName = TemplateName();
        // Copies are built under an inactive holder, so that they do not wake before they are
        // handed out; the holder sits at the world origin and goes at the end of the frame.
        Platform::GameObject* holder = Platform::GameObject::Create(templateName + " (building)");
        holder->SetActive(false);
        for (int32_t i = 0; i < count; ++i) {
            Platform::GameObject* copy = Platform::Templates::Instantiate(_template, holder);
            if (copy == nullptr) {
                Platform::Destroy(holder);
                throw std::logic_error("the template '" + _template + "' of the pool on '" +
                                       Name() + "' could not be built");
            }
            copy->SetActive(false);
            ++_objectIndex;
            copy->SetName(templateName + " #" + std::to_string(_objectIndex));
            Platform::Transform& transform = copy->GetTransform();
            if constexpr (Placement == CopyPlacement::ChildOfPool) {
                transform.SetLocalPosition(Platform::Vector3{});
                transform.SetLocalEulerAngles(Platform::Vector3{});
                transform.SetParent(&GetTransform(), false);
            } else {
                transform.SetParent(nullptr, false);
            }
            Poolable* poolableObject = copy->GetComponent<Poolable>();
            if (poolableObject == nullptr) {
                poolableObject = copy->AddComponent<Poolable>();
            }
            _pool.emplace_back(poolableObject);
        }
        Platform::Destroy(holder);
    }

    void HandleDisabled(Poolable& poolableObject) {
        poolableObject.Disabled.Remove(this, &PoolCore::HandleDisabled);
        const auto handedOut = std::find(_handedOut.rbegin(), _handedOut.rend(),
                                         Platform::Ref<Poolable>(&poolableObject));
        if (handedOut != _handedOut.rend()) {
            _handedOut.erase(std::next(handedOut).base());
        }
        _pool.emplace_back(&poolableObject);
        if constexpr (Placement == CopyPlacement::ChildOfPool) {
            poolableObject.GetTransform().SetParent(&GetTransform(), false);
        }
    }

    std::string _template;
    int32_t _poolSize;
    int _reportHandle = 0;
    std::vector<Platform::Ref<Poolable>> _pool;
    int32_t _objectIndex = 0;
    // Copies handed out and not returned yet (weak: they may be destroyed meanwhile).
    std::vector<Platform::Ref<Poolable>> _handedOut;
};

}  // namespace Tessaro::Detail
