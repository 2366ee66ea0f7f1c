#pragma once

#include <concepts>
#include <utility>

#include "src/core/delegate.h"
#include "src/core/delegate_list.h"

namespace VELL_KIT::VellFramework {

// A value whose changes are offered to handlers, called with (old value, new value): the change is kept
// only if the handler called last accepts it. The property does not own the handlers' targets; whoever
// registers a handler unregisters it.
template <std::equality_comparable T>
class BindableProperty {
public:
    using ChangeHandler = ::VellFramework::Delegate<bool(T oldValue, T newValue)>;

    BindableProperty() = default;
    // Handlers are bound to this property; a copy would call them for changes of another value.
    BindableProperty(const BindableProperty&) = delete;
    BindableProperty& operator=(const BindableProperty&) = delete;

    const T& Value() const { return mValue; }

    // An equal value changes nothing and calls no handler. Otherwise the handlers present now are called
    // in order while Value() still reads the old value.
    void SetValue(T value) {
        if (mValue == value) {
            return;
        }
        const T oldValue = mValue;
        const auto lastAccepted = mOnValueChanged.Invoke(oldValue, value);
        if (!lastAccepted || *lastAccepted) {
            mValue = std::move(value);
        }
    }

    // An empty handler is not added.
    void RegisterOnValueChange(ChangeHandler onValueChange) { mOnValueChanged.Add(std::move(onValueChange)); }

    // Removes the last-registered entry equal to the handler, if any.
    void UnRegisterOnValueChange(const ChangeHandler& onValueChange) {
        mOnValueChanged.RemoveLast(onValueChange);
    }

private:
    T mValue{};
    ::VellFramework::DelegateList<bool(T, T)> mOnValueChanged;
};

}  // namespace VELL_KIT::VellFramework
