#pragma once

#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace VellFramework {

template <class Signature>
class Delegate;

namespace detail {
// A lambda or other callable object (not a function pointer, not a delegate) that fits the signature.
template <class F, class D, class R, class... Args>
concept CallableFor = !std::is_same_v<std::remove_cvref_t<F>, D> && !std::is_pointer_v<std::decay_t<F>> &&
                      std::is_invocable_r_v<R, std::decay_t<F>&, Args...>;
}  // namespace detail

// A handler that knows who it is: handler lists remove "the last entry equal to this handler", so equality
// must mean the same target and the same function.
//
// - From (object, member function): equal to every delegate bound to the same method of the same object.
// - From a free function: equal to every delegate of that function.
// - From a lambda or other callable: equal only to copies of the same delegate (copies share the callable).
//
// Calling costs one indirect call (two for a member function); only the callable form allocates.
template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    using Function = R (*)(Args...);

    // Empty: converts to false, compares equal to other empty delegates, throws when called.
    Delegate() = default;

    Delegate(Function function) {
        if (function) {
            invoke_ = &CallFunction;
            StoreCode(function);
        }
    }

    template <class C, std::derived_from<C> T>
    Delegate(T* target, R (C::*method)(Args...)) {
        if (target && method) {
            invoke_ = &CallMethod<C, decltype(method)>;
            target_ = static_cast<C*>(target);
            StoreCode(method);
        }
    }

    template <class C, std::derived_from<C> T>
    Delegate(const T* target, R (C::*method)(Args...) const) {
        if (target && method) {
            invoke_ = &CallConstMethod<C, decltype(method)>;
            // Only ever read back as `const C*` by CallConstMethod.
            target_ = const_cast<C*>(static_cast<const C*>(target));
            StoreCode(method);
        }
    }

    // Not explicit, so a lambda can be passed wherever a handler is expected.
    template <detail::CallableFor<Delegate, R, Args...> F>
    Delegate(F&& callable)
        : invoke_(&CallCallable<std::decay_t<F>>),
          callable_(std::make_shared<std::decay_t<F>>(std::forward<F>(callable))) {
        target_ = callable_.get();
    }

    R operator()(Args... args) const { return invoke_(*this, std::forward<Args>(args)...); }

    explicit operator bool() const { return invoke_ != &CallEmpty; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.invoke_ == b.invoke_ && a.target_ == b.target_ && a.code_ == b.code_;
    }

private:
    using Invoker = R (*)(const Delegate&, Args...);
    // Room for any member function pointer under the Itanium ABI (pointer plus this-adjustment).
    using Code = std::array<unsigned char, 2 * sizeof(void*)>;

    template <class P>
    void StoreCode(P pointer) {
        static_assert(sizeof(P) <= sizeof(Code) && std::is_trivially_copyable_v<P>);
        std::memcpy(code_.data(), &pointer, sizeof(P));
    }

    template <class P>
    P LoadCode() const {
        P pointer;
        std::memcpy(&pointer, code_.data(), sizeof(P));
        return pointer;
    }

    // std::invoke that converts to R, dropping a result when R is void.
    template <class... Parts>
    static R Invoke(Parts&&... parts) {
        if constexpr (std::is_void_v<R>) {
            std::invoke(std::forward<Parts>(parts)...);
        } else {
            return std::invoke(std::forward<Parts>(parts)...);
        }
    }

    static R CallEmpty(const Delegate&, Args...) { throw std::bad_function_call(); }

    static R CallFunction(const Delegate& self, Args... args) {
        return Invoke(self.LoadCode<Function>(), std::forward<Args>(args)...);
    }

    template <class C, class M>
    static R CallMethod(const Delegate& self, Args... args) {
        return Invoke(self.LoadCode<M>(), static_cast<C*>(self.target_), std::forward<Args>(args)...);
    }

    template <class C, class M>
    static R CallConstMethod(const Delegate& self, Args... args) {
        return Invoke(self.LoadCode<M>(), static_cast<const C*>(self.target_), std::forward<Args>(args)...);
    }

    template <class F>
    static R CallCallable(const Delegate& self, Args... args) {
        return Invoke(*static_cast<F*>(self.target_), std::forward<Args>(args)...);
    }

    Invoker invoke_ = &CallEmpty;
    void* target_ = nullptr;  // the bound object, or the shared callable
    Code code_{};             // the function or member function pointer
    std::shared_ptr<void> callable_;
};

}  // namespace VellFramework
