#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "apps/room-runner/report/report_probe.h"

namespace room_runner {

// The levels one runner played from a fresh start with one seed.
struct SessionFigures {
    std::uint64_t seed = 0;
    bool steers = true;     // the built-in player; false: the runner who never steers
    bool baseline = false;  // played with the baseline's assets
    std::vector<LevelFigures> levels;
};

struct ReportFigures {
    int levels = 0;
    std::uint64_t firstSeed = 0;
    std::uint64_t lastSeed = 0;
    int jobs = 1;
    double seconds = 0;
    std::vector<SessionFigures> sessions;
    // The room data sets the game was built from: "Room1" -> its records (name, price, ...).
    nlohmann::json rooms = nlohmann::json::object();
    // The assets folder the same seeds were played with for comparison, and its room data sets; empty
    // when there is none.
    std::string baselineFolder;
    nlohmann::json baselineRooms = nlohmann::json::object();
};

// One self-contained page (XHTML, so that an XML reader takes it too) with a plot drawn as inline SVG
// in each section: the levels needed to finish each room over the seeds, the money collected, lost and
// spent per level, the items bought per level, and how often each door was afforded; each for the
// built-in player and for the runner who never steers, and with a baseline for both versions of the
// content (the baseline in lighter colours), with the prices of both and the median levels per room
// before and after. Every mark carries its figure in data-* attributes.
std::string ReportPage(const ReportFigures& figures);

}  // namespace room_runner
