// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

// The token a handler gets from Event::Add; 0 never names a handler.
struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventToken&) const = default;
};

// A multicast event. Handlers are called synchronously in the order they were added. A handler
// may remove itself or any other handler, or add new ones, while the event is raised: removed
// handlers that were not called yet are skipped, added ones first run at the next raise.
// Handlers are identified by (object, member function) or by the token a lambda got from Add.
// Main thread only.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Add(Handler handler) {
        if (!handler) {
            return {};
        }
        auto entry = std::make_unique<Entry>();
        entry->token = NextToken();
        entry->call = std::move(handler);
        _entries.push_back(std::move(entry));
        return EventToken{_entries.back()->token};
    }

    // Binds a member function; the object may be of a class derived from the method's class.
    template <class T, class U>
    EventToken Add(T* object, void (U::*method)(Args...)) {
        return AddMember(static_cast<U*>(object), method);
    }
    template <class T, class U>
    EventToken Add(const T* object, void (U::*method)(Args...) const) {
        return AddMember(static_cast<const U*>(object), method);
    }

    // Removes the handler with this token; false when there is none.
    bool Remove(EventToken token) {
        for (auto& entry : _entries) {
            if (entry->alive && entry->token == token.id && token.id != 0) {
                Kill(*entry);
                return true;
            }
        }
        return false;
    }

    // Removes the most recently added handler for this object and member function.
    template <class T, class U>
    bool Remove(T* object, void (U::*method)(Args...)) {
        return RemoveMember(static_cast<U*>(object), method);
    }
    template <class T, class U>
    bool Remove(const T* object, void (U::*method)(Args...) const) {
        return RemoveMember(static_cast<const U*>(object), method);
    }

    // Removes every handler bound to this object.
    void RemoveAllOf(const void* object) {
        for (auto& entry : _entries) {
            if (entry->alive && entry->object == object && object != nullptr) {
                Kill(*entry);
            }
        }
    }

    template <class T, class U>
    bool Contains(T* object, void (U::*method)(Args...)) const {
        return FindMember(static_cast<U*>(object), method) != nullptr;
    }

    EventToken operator+=(Handler handler) { return Add(std::move(handler)); }
    bool operator-=(EventToken token) { return Remove(token); }

    void Raise(Args... args) {
        RaiseGuard guard(*this);
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            // Entries live on the heap, so a handler that adds handlers (and so grows the
            // list) does not move the one being called; nothing is erased while raising.
            Entry* entry = _entries[i].get();
            if (entry->alive) {
                entry->call(args...);
            }
        }
    }
    void operator()(Args... args) { Raise(args...); }

    size_t Count() const { return _alive; }
    bool Empty() const { return _alive == 0; }

    void Clear() {
        for (auto& entry : _entries) {
            if (entry->alive) {
                Kill(*entry);
            }
        }
    }

private:
    static constexpr size_t MethodBytes = 2 * sizeof(void*);

    struct Entry {
        uint64_t token = 0;
        Handler call;
        const void* object = nullptr;
        unsigned char method[MethodBytes] = {};
        bool alive = true;
    };

    struct RaiseGuard {
        explicit RaiseGuard(Event& e) : event(e) { ++event._raising; }
        ~RaiseGuard() {
            if (--event._raising == 0 && event._dead > 0) {
                event.Compact();
            }
        }
        Event& event;
    };

    template <class M>
    static void StoreMethod(unsigned char (&bytes)[MethodBytes], M method) {
        static_assert(sizeof(M) <= MethodBytes, "member function pointer too large");
        std::memcpy(bytes, &method, sizeof(M));
    }

    template <class T, class M>
    EventToken AddMember(T* object, M method) {
        if (object == nullptr || method == nullptr) {
            return {};
        }
        auto entry = std::make_unique<Entry>();
        entry->token = NextToken();
        entry->object = object;
        StoreMethod(entry->method, method);
        entry->call = [object, method](Args... args) {
            (object->*method)(args...);
        };
        _entries.push_back(std::move(entry));
        return EventToken{_entries.back()->token};
    }

    template <class T, class M>
    const Entry* FindMember(T* object, M method) const {
        unsigned char key[MethodBytes] = {};
        StoreMethod(key, method);
        for (size_t i = _entries.size(); i-- > 0;) {
            const Entry& entry = *_entries[i];
            if (entry.alive && entry.object == static_cast<const void*>(object) &&
                std::memcmp(entry.method, key, MethodBytes) == 0) {
                return &entry;
            }
        }
        return nullptr;
    }

    template <class T, class M>
    bool RemoveMember(T* object, M method) {
        const Entry* found = FindMember(object, method);
        if (found == nullptr) {
            return false;
        }
        Kill(const_cast<Entry&>(*found));
        return true;
    }

    void Kill(Entry& entry) {
        entry.alive = false;
        --_alive;
        ++_dead;
        if (_raising == 0) {
            Compact();
        }
    }

    void Compact() {
        std::erase_if(_entries, [](const std::unique_ptr<Entry>& entry) { return !entry->alive; });
        _dead = 0;
    }

    uint64_t NextToken() {
        ++_alive;
        return ++_lastToken;
    }

    std::vector<std::unique_ptr<Entry>> _entries;
    uint64_t _lastToken = 0;
    size_t _alive = 0;
    size_t _dead = 0;
    int _raising = 0;
};

}  // namespace Platform
