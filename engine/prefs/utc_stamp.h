#pragma once

#include <string>

namespace engine {

// The current time in UTC as `YYYYMMDDTHHMMSSZ`: the suffix of a store copy set aside.
std::string UtcStamp();

}  // namespace engine
