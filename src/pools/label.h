#pragma once

#include <optional>
#include <string>

// The identity of a pool of scene objects. Absent texts equal each other and differ from any text,
// the empty one included.
struct Label {
    std::optional<std::string> Name;
    std::optional<std::string> Path;
    int Id = 0;

    // The number first: it tells most labels apart without comparing texts.
    friend bool operator==(const Label& a, const Label& b) {
        return a.Id == b.Id && a.Path == b.Path && a.Name == b.Name;
    }

    // The text form the pool manager's messages use: the type's name, whatever the fields hold.
    std::string ToString() const { return "Label"; }
};
