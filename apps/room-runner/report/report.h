#pragma once

#include "apps/room-runner/options.h"

namespace room_runner {

// --report: plays --levels levels from a fresh start for every seed of --seeds, once with the built-in
// player (seed 0 as --autoplay plays, every other seed a player of its own) and once with a runner who
// never steers, each session headless in a process of its own (--jobs at a time), with a progress line
// on stderr, and writes the economy page (ReportPage). Exit status as RunGame's.
int RunReport(const Options& options);

}  // namespace room_runner
