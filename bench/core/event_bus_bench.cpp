/*
 * Times the project's event bus and bindable property against equivalents built on Boost.Signals2.
 * Each pair of benchmarks gives the same Counter handlers the same input, so the difference lies
 * in the dispatch. main then pairs the results by benchmark name and sets a goal for each ratio.
 */
#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "bench/support/paired_run.h"
#include "src/core/bindable_property.h"
#include "src/core/event_manager.h"

namespace {

struct Ping {
    int value = 1;
};

// The work every handler does, on both sides.
struct Counter {
    long long count = 0;
    void OnPing(const Ping& e) {
        count += e.value;
        // Keeps the compiler from dropping the sum, and with it the handler's work.
        benchmark::DoNotOptimize(count);
    }
    // Returning true accepts the change, so SignalProperty stores the new value.
    bool OnChange(int, int newValue) {
        count += newValue;
        benchmark::DoNotOptimize(count);
        return true;
    }
};

// The peer of the event bus: one signal per event type, found by type like the bus finds its lists.
class SignalBus {
public:
    // Creates the signal on first use. The cast holds because the slot under typeid(T) is filled
    // here with a Typed<T> and nowhere else.
    template <class T>
    boost::signals2::signal<void(const T&)>& SignalOf() {
        auto& slot = signals_[typeid(T)];
        if (!slot) {
            slot = std::make_unique<Typed<T>>();
        }
        return static_cast<Typed<T>&>(*slot).signal;
    }

    // Looks up without creating, so sending a type nobody connected to leaves the map as it was.
    template <class T>
    void Send(const T& e) {
        const auto found = signals_.find(typeid(T));
        if (found != signals_.end()) {
            static_cast<Typed<T>&>(*found->second).signal(e);
        }
    }

private:
    // A common base with a virtual destructor lets one map own signals of different types.
    struct Untyped {
        virtual ~Untyped() = default;
    };
    template <class T>
    struct Typed final : Untyped {
        boost::signals2::signal<void(const T&)> signal;
    };
    std::unordered_map<std::type_index, std::unique_ptr<Untyped>> signals_;
};

// The peer of the bindable property: a stored value and a signal whose last handler's result decides.
class SignalProperty {
public:
    void SetValue(int value) {
        if (value_ == value) {
            return;
        }
        // Handlers run before the value is stored and see old and new. The result is empty when no
        // handler is connected, and the change is then accepted.
        const boost::optional<bool> accepted = changed(value_, value);
        if (!accepted || *accepted) {
            value_ = value;
        }
    }
    int Value() const { return value_; }

    boost::signals2::signal<bool(int, int), boost::signals2::optional_last_value<bool>> changed;

private:
    int value_ = 0;
};

void EventBusSend(benchmark::State& state) {
    VellFramework::EventManager* bus = VellFramework::EventManager::VInstance();
    // Sized up front, because the handlers hold the addresses of the elements and a growing vector
    // would move them.
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    std::vector<std::shared_ptr<VellFramework::IUnRegister>> handles;
    for (Counter& counter : counters) {
        handles.push_back(bus->Register<Ping>({&counter, &Counter::OnPing}));
    }
    const Ping ping;
    for (auto _ : state) {
        bus->Send(ping);
    }
    // The bus is shared by all runs. Handlers left registered would point at destroyed counters
    // and add to the load of the next run.
    for (const auto& handle : handles) {
        handle->UnRegister();
    }
}

void Signals2Send(benchmark::State& state) {
    // This bus is local, so its connections end with the function and need no unregistering.
    SignalBus bus;
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    for (Counter& counter : counters) {
        bus.SignalOf<Ping>().connect([&counter](const Ping& e) { counter.OnPing(e); });
    }
    const Ping ping;
    for (auto _ : state) {
        bus.Send(ping);
    }
}

constexpr int kPropertyHandlers = 3;

void BindablePropertyAssign(benchmark::State& state) {
    VELL_KIT::VellFramework::BindableProperty<int> property;
    std::vector<Counter> counters(kPropertyHandlers);
    for (Counter& counter : counters) {
        property.RegisterOnValueChange({&counter, &Counter::OnChange});
    }
    int next = 0;
    for (auto _ : state) {
        next ^= 1;  // every assignment is a change
        property.SetValue(next);
    }
    benchmark::DoNotOptimize(property.Value());
}

void Signals2PropertyAssign(benchmark::State& state) {
    SignalProperty property;
    std::vector<Counter> counters(kPropertyHandlers);
    for (Counter& counter : counters) {
        property.changed.connect(
            [&counter](int oldValue, int newValue) { return counter.OnChange(oldValue, newValue); });
    }
    int next = 0;
    for (auto _ : state) {
        // Flips between 1 and 0. The first assignment is 1 against a stored 0, so the early return
        // for equal values is not what gets timed.
        next ^= 1;
        property.SetValue(next);
    }
    benchmark::DoNotOptimize(property.Value());
}

// The argument is the number of handlers and becomes part of the name, as in EventBusSend/10.
BENCHMARK(EventBusSend)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(Signals2Send)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BindablePropertyAssign);
BENCHMARK(Signals2PropertyAssign);

}  // namespace

int main(int argc, char** argv) {
    using Goal = bench_support::Ratio::Goal;
    std::vector<bench_support::Ratio> ratios;
    // These names must match the registered ones, argument included, or the pair cannot be found.
    for (const char* handlers : {"1", "10", "100"}) {
        ratios.push_back({std::string("signals2 / ours, event send, ") + handlers + " handlers",
                          std::string("Signals2Send/") + handlers, std::string("EventBusSend/") + handlers,
                          Goal::AtLeast, 3.0});
    }
    // No /3 suffix here: the handler count is a constant, not a benchmark argument.
    ratios.push_back({"signals2 / ours, property assignment, 3 handlers", "Signals2PropertyAssign",
                      "BindablePropertyAssign", Goal::AtLeast, 3.0});
    return bench_support::RunWithRatios(argc, argv, ratios);
}
