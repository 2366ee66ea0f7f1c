#pragma once

#include <string>
#include <string_view>

namespace VellFramework {

// Lays out compact JSON fed in pieces: a line break after "," and after each opening bracket, one before
// each closing bracket, indented two spaces per depth. Text inside string values is left as it is.
class JsonLayout {
public:
    void Feed(std::string_view compact, std::string& out);

private:
    int depth_ = 0;
    bool inString_ = false;
    bool escaped_ = false;
};

}  // namespace VellFramework
