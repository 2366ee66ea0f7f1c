#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/behaviour.h"

namespace test_support {

// The order in which things happened, as "tag.Event" lines.
struct Journal {
    std::vector<std::string> lines;

    void Add(const std::string& line) { lines.push_back(line); }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// A behaviour that writes every lifecycle call into a journal, and can run extra code on any of them.
class Probe : public engine::Behaviour {
public:
    Probe(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    std::function<void()> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;
    int fixedUpdates = 0;
    int updates = 0;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override {
        ++updates;
        Note("Update", onUpdate);
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    void Note(const char* event, const std::function<void()>& extra) {
        journal_.Add(tag_ + "." + event);
        if (extra) {
            extra();
        }
    }

    Journal& journal_;
    std::string tag_;
};

}  // namespace test_support
