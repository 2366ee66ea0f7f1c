#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

class Trackable;

namespace detail {
// Shared between a tracked object and the weak handles to it. The object clears `target` when it dies;
// the anchor itself lives until the object and the last handle are gone. Main thread only.
struct Anchor {
    Trackable* target;
};
}  // namespace detail

// Base of everything a weak `Ref` can point at: scene objects and components.
class Trackable {
public:
    Trackable() : anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this})) {}
    virtual ~Trackable() { anchor_->target = nullptr; }
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;

protected:
    // Every handle taken so far reads as empty from now on, as if the object had been destroyed; handles
    // taken afterwards see it again. For objects that are recycled rather than destroyed.
    void ForgetRefs() {
        anchor_->target = nullptr;
        anchor_ = std::make_shared<detail::Anchor>(detail::Anchor{this});
    }

private:
    template <class T>
    friend class Ref;
    std::shared_ptr<detail::Anchor> anchor_;
};

// A weak handle: reads as empty once its target has been destroyed. Never owns.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), anchor_(target ? AnchorOf(target) : nullptr) {}
    Ref(T& target) : Ref(&target) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : target_(other.Get()), anchor_(other.Get() ? other.anchor_ : nullptr) {}

    T* Get() const { return anchor_ && anchor_->target ? target_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    void Reset() {
        target_ = nullptr;
        anchor_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    static std::shared_ptr<detail::Anchor> AnchorOf(T* target) {
        return static_cast<const Trackable*>(target)->anchor_;
    }

    T* target_ = nullptr;
    std::shared_ptr<detail::Anchor> anchor_;
};

template <class T>
Ref(T*) -> Ref<T>;
template <class T>
Ref(T&) -> Ref<T>;

}  // namespace engine
