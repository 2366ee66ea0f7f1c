#pragma once

namespace engine {

// Installs an object as the current one of its kind (`T::Current()`) for the scope's lifetime and puts
// the previous one back afterwards. `T` provides static `Current()` and `SetCurrent(T*)`.
template <class T>
class CurrentScope {
public:
    explicit CurrentScope(T* object) : previous_(T::Current()) { T::SetCurrent(object); }
    explicit CurrentScope(T& object) : CurrentScope(&object) {}
    ~CurrentScope() { T::SetCurrent(previous_); }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    T* previous_;
};

}  // namespace engine
