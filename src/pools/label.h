#pragma once

#include <optional>
#include <string>

// The identity of a pool of scene objects. Absent texts equal each other and differ from any text,
// the empty one included.
struct Label {
    std::optional<std::string> Name;
    std::optional<std::string> Path;
    int Id = 0;

    friend bool operator==(const Label&, const Label&) = default;

    // The text form the pool manager's messages use: the type's name, whatever the fields hold.
    std::string ToString() const { return "Label"; }
};
