#pragma once
// Identity and the alive test shared by scene objects and components.
//
// Every object carries a life token. A `Ref<T>` holds the object's address
// and its token: once the object is destroyed the token says "dead", and the
// reference then equals null in every test while its holder still keeps it.
// Dereferencing a dead reference through `->` or `*` throws `DeadRefError`
// (a checked failure, never undefined behaviour); `get()` answers nullptr.
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

struct LifeToken {
    bool alive = true;
    uint64_t id = 0;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return token_->alive; }
    uint64_t InstanceId() const { return token_->id; }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }

protected:
    void MarkDead() { token_->alive = false; }

private:
    std::shared_ptr<LifeToken> token_;
};

class DeadRefError : public std::logic_error {
public:
    DeadRefError() : std::logic_error("use of a destroyed object") {}
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: null converts implicitly, like a pointer
    Ref(T* p) : ptr_(p), token_(p ? p->Token() : nullptr) {}  // NOLINT
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& o) : ptr_(o.Raw()), token_(o.Token()) {}  // NOLINT

    bool Alive() const { return token_ && token_->alive; }
    explicit operator bool() const { return Alive(); }
    T* get() const { return Alive() ? ptr_ : nullptr; }
    T* operator->() const {
        if (!Alive()) throw DeadRefError();
        return ptr_;
    }
    T& operator*() const { return *operator->(); }

    // The address even when dead: for identity only, never to call through.
    T* Raw() const { return ptr_; }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }
    void Reset() { ptr_ = nullptr; token_.reset(); }

    // Identity: two references to one object are equal, dead or alive.
    template <class U>
    bool operator==(const Ref<U>& o) const { return token_ == o.Token(); }
    // A dead reference equals null.
    bool operator==(std::nullptr_t) const { return !Alive(); }
    bool operator==(const T* p) const { return p ? (Alive() && ptr_ == p) : !Alive(); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.Token().get());
    }
};
