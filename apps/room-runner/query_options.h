#pragma once

#include <string_view>

#include "apps/room-runner/options.h"

namespace room_runner {

// The options a page address asks for, from its query ("?seed=7&autoplay=1&levels=2&fresh=1"): the
// same Options as --seed 7 --autoplay --levels 2 --fresh. The switches take 1 (or true, or no value)
// and 0 (or false); other parameters are left to the page. The error names the parameter at fault.
ParsedOptions OptionsFromQuery(std::string_view query);

}  // namespace room_runner
