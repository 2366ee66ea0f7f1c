/*
 * Builds the economy report as one HTML string, with its styles and plots inside it. SeriesOf
 * fixes which runner and content version pairs are shown and in what order; a series' position in
 * that list is its slot, which places its bars in each group. Each plot section picks its sessions
 * with SessionsOf, reduces them to counts, means or shares, draws these into a Plot and embeds the
 * SVG. Sections share no state and work everything out again from the figures, so ReportPage can
 * join them in whatever order the page should have.
 */
#include "apps/room-runner/report/report_page.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>

#include "apps/room-runner/report/svg_plot.h"
#include "src/level/room_controller.h"

namespace room_runner {
namespace {

// The two runners, in the order the plots show them; the baseline's colour is a lighter one of the same.
struct Runner {
    // Compared with the flag of the same name in a session's figures to find this runner's
    // sessions.
    bool steers;
    const char* key;
    const char* label;
    const char* colour;
    const char* baselineColour;
};
// The steering runner has to stay first: SummarySection chooses the separator in front of a runner
// by this flag, not by position.
constexpr Runner kRunners[] = {{true, "steering", "built-in player", "#1E88E5", "#90CAF9"},
                               {false, "straight", "never steers", "#FB8C00", "#FFCC80"}};

// One runner on one version of the content: what each plot shows a bar or a line of, in order.
struct Series {
    bool steers;
    bool baseline;
    const char* key;
    std::string label;
    const char* colour;
};

// Gives two series without a baseline and four with one: steering, steering baseline, straight,
// straight baseline. A runner's bars therefore stand right beside its baseline's. An empty
// baseline folder is what says there is no baseline, here and in the rest of the page.
std::vector<Series> SeriesOf(const ReportFigures& figures) {
    std::vector<Series> series;
    for (const Runner& runner : kRunners) {
        series.push_back({runner.steers, false, runner.key, runner.label, runner.colour});
        if (!figures.baselineFolder.empty()) {
            series.push_back({runner.steers, true, runner.key, std::string(runner.label) + ", baseline",
                              runner.baselineColour});
        }
    }
    return series;
}

// Joins pairs into markup such as data-room="2" data-levels="more", which lets a reader of the
// page get at the figures behind each mark. Values are escaped but names are not, so names must be
// plain literals.
std::string Attributes(std::initializer_list<std::pair<const char*, std::string>> pairs) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        out += std::string(out.empty() ? "" : " ") + "data-" + name + "=\"" + EscapeMarkup(value) + "\"";
    }
    return out;
}

std::vector<Plot::LegendEntry> BarLegend(const std::vector<Series>& series) {
    std::vector<Plot::LegendEntry> legend;
    for (const Series& one : series) {
        legend.emplace_back(one.label, one.colour, "bar");
    }
    return legend;
}

// The attributes every mark of a series carries.
std::pair<const char*, std::string> RunnerAttribute(const Series& series) {
    return {"runner", series.key};
}
std::pair<const char*, std::string> VersionAttribute(const Series& series) {
    return {"version", series.baseline ? "baseline" : "current"};
}

// Both flags have to match, so a session counts for one series at most.
bool Belongs(const SessionFigures& session, const Series& series) {
    return session.steers == series.steers && session.baseline == series.baseline;
}

// The pointers lead into `figures.sessions` and hold only while that vector is left alone.
std::vector<const SessionFigures*> SessionsOf(const ReportFigures& figures, const Series& series) {
    std::vector<const SessionFigures*> out;
    for (const SessionFigures& session : figures.sessions) {
        if (Belongs(session, series)) {
            out.push_back(&session);
        }
    }
    return out;
}

// Levels each room took on its first visit from a fresh start; none when it was not finished.
std::map<int, std::optional<int>> LevelsPerRoom(const SessionFigures& session) {
    std::map<int, std::optional<int>> rooms;
    // Counts the levels since the last finished room, whichever room they were in, so it is a
    // room's own count as long as a session stays in a room until it is finished. If room 1
    // finishes on its third level, room 2 two levels later, and the session ends in room 3, the
    // result is 3, 2 and none.
    int levelsInRoom = 0;
    for (const LevelFigures& level : session.levels) {
        ++levelsInRoom;
        // Enters a room as soon as it is played, so that one begun but never finished still
        // appears, without wiping the count of an earlier visit.
        if (!rooms.contains(level.room)) {
            rooms[level.room] = std::nullopt;
        }
        if (level.finishedRoom) {
            // Only the first finish is kept; a later visit to the same room does not replace it.
            if (!rooms[level.room]) {
                rooms[level.room] = levelsInRoom;
            }
            levelsInRoom = 0;
        }
    }
    return rooms;
}

// For each room and series (by its slot): seeds by the levels they needed, 0 standing for "not within the
// levels played".
using LevelsNeeded = std::map<int, std::map<std::size_t, std::map<int, int>>>;

// The seeds of each room and series by levels needed; `most`: the most levels a finished room needed.
LevelsNeeded CountLevelsNeeded(const ReportFigures& figures, const std::vector<Series>& series, int& most) {
    LevelsNeeded counts;
    // Starts at 1 so that the plots have at least one numbered category even when no room was
    // finished.
    most = 1;
    for (std::size_t slot = 0; slot < series.size(); ++slot) {
        for (const SessionFigures* session : SessionsOf(figures, series[slot])) {
            for (const auto& [room, levels] : LevelsPerRoom(*session)) {
                // An unfinished room goes under 0, a number no finished room can have because its
                // last level is counted too. For the same reason it leaves `most` as it was.
                counts[room][slot][levels.value_or(0)] += 1;
                most = std::max(most, levels.value_or(0));
            }
        }
    }
    return counts;
}

// The panel of one room: a bar for each series and number of levels that seeds needed.
void PlotRoom(Plot& plot, int room, const std::vector<std::string>& categories,
              const std::vector<Series>& series, LevelsNeeded& counts) {
    // The axis reaches at least 1, also for a room that has no counts. Looking up such a room or
    // slot with [] adds an empty entry, which is why `counts` is not const; the entry draws
    // nothing.
    int tallest = 1;
    for (const auto& [slot, byLevels] : counts[room]) {
        for (const auto& [levels, seeds] : byLevels) {
            tallest = std::max(tallest, seeds);
        }
    }
    // Rooms count from 1 and panels from 0. The panel is set up before its bars, since Bar is not
    // told which panel it belongs to.
    plot.Panel(room - 1, "Room" + std::to_string(room), categories, tallest);
    for (std::size_t slot = 0; slot < series.size(); ++slot) {
        const Series& runner = series[slot];
        for (std::size_t i = 0; i < categories.size(); ++i) {
            // The last category is "more" and maps to key 0; the others map to their position plus
            // one. With categories 1, 2, 3 and more, positions 0 to 2 give 1 to 3, and position 3
            // gives 0.
            const int levels = i + 1 < categories.size() ? static_cast<int>(i) + 1 : 0;
            const auto& byLevels = counts[room][slot];
            const auto found = byLevels.find(levels);
            const int seeds = found == byLevels.end() ? 0 : found->second;
            // No mark at all for a count nobody had, so hovering or reading the data finds real
            // seeds only.
            if (seeds == 0) {
                continue;
            }
            const std::string levelsText = levels ? std::to_string(levels) : "more";
            plot.Bar(i, static_cast<int>(slot), static_cast<int>(series.size()), seeds, runner.colour,
                     Attributes({{"room", std::to_string(room)},
                                 RunnerAttribute(runner),
                                 VersionAttribute(runner),
                                 {"levels", levelsText},
                                 {"value", std::to_string(seeds)}}),
                     "Room" + std::to_string(room) + ", " + runner.label + ": " + std::to_string(seeds) +
                         " seeds needed " +
                         (levels ? levelsText + " levels" : "more levels than were played"));
        }
    }
}

std::string RoomsSection(const ReportFigures& figures) {
    const std::vector<Series> series = SeriesOf(figures);
    int most = 1;
    // All rooms are counted before any is drawn, because `most` sets the categories that every
    // panel shares and that make the panels comparable.
    LevelsNeeded counts = CountLevelsNeeded(figures, series, most);
    Plot plot(RoomController::kRoomCount, "levels needed", "seeds", BarLegend(series));
    std::vector<std::string> categories;
    for (int levels = 1; levels <= most; ++levels) {
        categories.push_back(std::to_string(levels));
    }
    // Must stay last: PlotRoom takes the final category for the unfinished seeds.
    categories.push_back("more");
    for (int room = 1; room <= RoomController::kRoomCount; ++room) {
        PlotRoom(plot, room, categories, series, counts);
    }
    // The 80 % is fixed text. The counts follow `finishedRoom`, so a change to what finishes a
    // room has to be repeated here by hand.
    return "<section id=\"rooms\"><h2>Levels needed to finish each room</h2><p>How many levels each room "
           "took on "
           "its first visit from a fresh start (the level whose finish brings it to 80 %), over the seeds; "
           "\"more\": not finished within the " +
           std::to_string(figures.levels) + " levels played.</p>" + plot.Svg() + "</section>";
}

// The mean of `field` over the sessions of one runner, for each level number 1..levels.
template <class Field>
std::vector<double> MeanPerLevel(const std::vector<const SessionFigures*>& sessions, int levels,
                                 Field field) {
    // Each level is divided by the number of entries found for it, not by the number of sessions.
    // If two sessions collected 30 and 50 in level 2, its mean is 80 / 2 = 40; a level without
    // entries gives 0 and avoids a division by zero. The result has one value per level, with
    // level 1 at index 0.
    std::vector<double> sums(levels, 0.0);
    std::vector<int> counts(levels, 0);
    for (const SessionFigures* session : sessions) {
        for (const LevelFigures& level : session->levels) {
            // Keeps the index inside the vectors; a level numbered outside the range is passed
            // over.
            if (level.number >= 1 && level.number <= levels) {
                sums[level.number - 1] += field(level);
                counts[level.number - 1] += 1;
            }
        }
    }
    for (int i = 0; i < levels; ++i) {
        sums[i] = counts[i] ? sums[i] / counts[i] : 0.0;
    }
    return sums;
}

std::vector<std::string> LevelCategories(int levels) {
    std::vector<std::string> categories;
    for (int level = 1; level <= levels; ++level) {
        categories.push_back(std::to_string(level));
    }
    return categories;
}

// A measure of money per level: its key in the marks, its label and the dash of its lines.
struct MoneyMeasure {
    const char* key;
    const char* label;
    const char* dash;
    // A plain function pointer is enough because the lambdas below capture nothing, and it lets
    // the table be constexpr.
    int (*field)(const LevelFigures&);
};
// Colour tells the series apart and the dash tells the measures apart, so a new measure needs a
// dash of its own. Adding a row here is enough to give it lines and a legend entry.
constexpr MoneyMeasure kMoneyMeasures[] = {
    {"collected", "collected", "", [](const LevelFigures& l) { return l.collected; }},
    {"spent", "spent on items", "7 4", [](const LevelFigures& l) { return l.spent; }},
    {"lost", "lost to gates", "2 3", [](const LevelFigures& l) { return l.lostToGates; }},
};

// The line of one measure for one series, a dot at each level.
void PlotMoneyLine(Plot& plot, const Series& runner, const MoneyMeasure& measure,
                   const std::vector<double>& values) {
    // Both lists run parallel to `values`, with one entry for each dot.
    std::vector<std::string> data, titles;
    for (std::size_t i = 0; i < values.size(); ++i) {
        data.push_back(Attributes({RunnerAttribute(runner),
                                   VersionAttribute(runner),
                                   {"measure", measure.key},
                                   {"level", std::to_string(i + 1)},
                                   {"value", ShortNumber(values[i])}}));
        titles.push_back("level " + std::to_string(i + 1) + ", " + runner.label + ": " +
                         ShortNumber(values[i]) + " " + measure.label);
    }
    plot.Series(values, runner.colour, measure.dash, data, titles);
}

std::string MoneySection(const ReportFigures& figures) {
    const std::vector<Series> runners = SeriesOf(figures);
    std::vector<std::vector<double>> series;
    // Keeps the axis from having no height when no money moved at all.
    double most = 1;
    for (const Series& runner : runners) {
        for (const MoneyMeasure& measure : kMoneyMeasures) {
            // Filled runner by runner with the measures inside; the drawing loop below reads the
            // list back in the same order.
            series.push_back(MeanPerLevel(SessionsOf(figures, runner), figures.levels, measure.field));
            // Reading the largest element needs a vector that is not empty, so the report must
            // cover at least one level.
            most = std::max(most, *std::max_element(series.back().begin(), series.back().end()));
        }
    }
    std::vector<Plot::LegendEntry> legend;
    for (const Series& runner : runners) {
        legend.emplace_back(runner.label, runner.colour, "");
    }
    for (const MoneyMeasure& measure : kMoneyMeasures) {
        // Grey, since a dash stands for a measure whichever runner's colour it is drawn in.
        legend.emplace_back(measure.label, "#757575", measure.dash);
    }
    Plot plot(1, "level", "money (mean over the seeds)", legend);
    plot.Panel(0, "", LevelCategories(figures.levels), most);
    // The baseline's lines go underneath, so that where both agree the current one shows.
    for (const bool baseline : {true, false}) {
        std::size_t index = 0;
        for (const Series& runner : runners) {
            for (const MoneyMeasure& measure : kMoneyMeasures) {
                // The index moves on even for a series this pass does not draw; otherwise the
                // later lines would get another series' values. With three measures, the second
                // measure of the third series is at 2 * 3 + 1 = 7.
                const std::vector<double>& values = series[index++];
                if (runner.baseline == baseline) {
                    PlotMoneyLine(plot, runner, measure, values);
                }
            }
        }
    }
    return "<section id=\"money\"><h2>Money collected and spent per level</h2><p>Money collected from bills "
           "and "
           "piles, spent on items at the doors and lost to gates, in each level, as the mean over the "
           "seeds.</p>" +
           plot.Svg() + "</section>";
}

std::string ItemsSection(const ReportFigures& figures) {
    const std::vector<Series> series = SeriesOf(figures);
    std::vector<std::vector<double>> bought;
    double most = 1;
    for (const Series& runner : series) {
        // One row per slot, in the order of `series`, which the drawing loop relies on when it
        // looks up a bar's value.
        bought.push_back(MeanPerLevel(SessionsOf(figures, runner), figures.levels,
                                      [](const LevelFigures& level) { return level.bought; }));
        most = std::max(most, *std::max_element(bought.back().begin(), bought.back().end()));
    }
    Plot plot(1, "level", "items (mean over the seeds)", BarLegend(series));
    plot.Panel(0, "", LevelCategories(figures.levels), most);
    for (std::size_t slot = 0; slot < series.size(); ++slot) {
        const Series& runner = series[slot];
        for (int level = 0; level < figures.levels; ++level) {
            const double value = bought[slot][level];
            // Levels are counted from 0 for the position and from 1 in the marks and titles.
            // Unlike in the room plot, a value of 0 is handed over as a bar too.
            plot.Bar(level, static_cast<int>(slot), static_cast<int>(series.size()), value, runner.colour,
                     Attributes({RunnerAttribute(runner),
                                 VersionAttribute(runner),
                                 {"level", std::to_string(level + 1)},
                                 {"value", ShortNumber(value)}}),
                     "level " + std::to_string(level + 1) + ", " + runner.label + ": " + ShortNumber(value) +
                         " items");
        }
    }
    return "<section id=\"items\"><h2>Items bought per level</h2><p>Items bought in each level, as the mean "
           "over the "
           "seeds.</p>" +
           plot.Svg() + "</section>";
}

std::string DoorsSection(const ReportFigures& figures) {
    const std::vector<Series> series = SeriesOf(figures);
    // Door number -> series -> (afforded, reached).
    std::map<int, std::map<std::size_t, std::pair<int, int>>> doors;
    // At least one category is drawn, even if no session reached a door.
    int lastDoor = 1;
    for (std::size_t slot = 0; slot < series.size(); ++slot) {
        for (const SessionFigures* session : SessionsOf(figures, series[slot])) {
            for (const LevelFigures& level : session->levels) {
                for (const DoorFigures& door : level.doors) {
                    // A first meeting creates the pair as 0 and 0. Doors are pooled over all
                    // levels and sessions of a series, so the share weighs each time a door was
                    // reached equally instead of averaging the shares of single levels.
                    auto& [afforded, reached] = doors[door.door][slot];
                    afforded += door.afforded ? 1 : 0;
                    reached += 1;
                    lastDoor = std::max(lastDoor, door.door);
                }
            }
        }
    }
    std::vector<std::string> categories;
    for (int door = 1; door <= lastDoor; ++door) {
        categories.push_back("door " + std::to_string(door));
    }
    Plot plot(1, "door along the track", "% afforded", BarLegend(series));
    // The axis always runs to 100, so a low bar means a low share and not merely a short scale.
    plot.Panel(0, "", categories, 100);
    for (std::size_t slot = 0; slot < series.size(); ++slot) {
        const Series& runner = series[slot];
        for (int door = 1; door <= lastDoor; ++door) {
            // Takes a copy; a door this series never reached comes out as 0 of 0.
            const auto [afforded, reached] = doors[door][slot];
            // Multiplying by 100.0 first keeps the division from being one of whole numbers: 3 of
            // 4 gives 75, where 3 / 4 alone would give 0. A door never reached shows 0.
            const double share = reached ? 100.0 * afforded / reached : 0.0;
            plot.Bar(door - 1, static_cast<int>(slot), static_cast<int>(series.size()), share, runner.colour,
                     Attributes({RunnerAttribute(runner),
                                 VersionAttribute(runner),
                                 {"door", std::to_string(door)},
                                 {"value", ShortNumber(share)},
                                 {"afforded", std::to_string(afforded)},
                                 {"reached", std::to_string(reached)}}),
                     "door " + std::to_string(door) + ", " + runner.label + ": afforded " +
                         std::to_string(afforded) + " of " + std::to_string(reached) + " times");
        }
    }
    return "<section id=\"doors\"><h2>How often each door is afforded</h2><p>Share of the times a door with "
           "an item "
           "was reached that the money covered its price.</p>" +
           plot.Svg() + "</section>";
}

// Item name -> price, in the order of the room's records.
std::vector<std::pair<std::string, int>> Prices(const nlohmann::json& records) {
    // Records without a whole-number price are left out, and anything but an array gives an empty
    // list. A priced record without a name is listed as "?".
    std::vector<std::pair<std::string, int>> prices;
    if (records.is_array()) {
        for (const nlohmann::json& record : records) {
            if (record.is_object() && record.contains("price") && record["price"].is_number_integer()) {
                prices.emplace_back(record.value("name", "?"), record["price"].get<int>());
            }
        }
    }
    return prices;
}

std::string PriceList(const nlohmann::json& records) {
    std::string items;
    for (const auto& [name, price] : Prices(records)) {
        items += (items.empty() ? "" : ", ") + EscapeMarkup(name) + " " + std::to_string(price);
    }
    return items;
}

// An item whose price differs from the baseline's: "NAME NOW (baseline THEN)", marked.
std::string ChangedPrice(const std::string& room, const std::string& name, const std::string& now,
                         const std::string& then) {
    // Both prices arrive as text so that "none" can stand for an item one version lacks. They are
    // written unescaped, so callers may pass only numbers or that word.
    return "<span class=\"changed\" " + Attributes({{"room", room}, {"item", name}}) + ">" +
           EscapeMarkup(name) + " " + now + " (baseline " + then + ")</span>";
}

// With a baseline: each room's prices now, those that differ in the baseline marked with the baseline's.
std::string PriceComparison(const ReportFigures& figures) {
    std::string rows;
    // The rooms of both versions together, so a room that only one of them has still gets a row.
    // The order is that of text, which would put "Room10" ahead of "Room2".
    std::set<std::string> rooms;
    for (const nlohmann::json* set : {&figures.rooms, &figures.baselineRooms}) {
        for (const auto& [room, records] : set->items()) {
            rooms.insert(room);
        }
    }
    for (const std::string& room : rooms) {
        const auto now = Prices(figures.rooms.value(room, nlohmann::json::array()));
        // Holds the baseline's items not yet matched. With sofa 100 and lamp 50 now, against sofa
        // 80, lamp 50 and rug 20 before, the sofa is marked "100 (baseline 80)", the lamp stays
        // plain, and the rug is left over.
        std::map<std::string, int> before;
        for (const auto& [name, price] : Prices(figures.baselineRooms.value(room, nlohmann::json::array()))) {
            before[name] = price;
        }
        std::string items;
        for (const auto& [name, price] : now) {
            const auto old = before.find(name);
            items += items.empty() ? "" : ", ";
            if (old != before.end() && old->second == price) {
                items += EscapeMarkup(name) + " " + std::to_string(price);
            } else {
                items += ChangedPrice(room, name, std::to_string(price),
                                      old == before.end() ? "none" : std::to_string(old->second));
            }
            if (old != before.end()) {
                // Taking out what was matched leaves only the items the current content no longer
                // has.
                before.erase(old);
            }
        }
        // These follow the current items, sorted by name, because the map does not keep the order
        // of the records.
        for (const auto& [name, price] : before) {
            items += (items.empty() ? "" : ", ") + ChangedPrice(room, name, "none", std::to_string(price));
        }
        rows += "<tr><th>" + EscapeMarkup(room) + "</th><td>" + items + "</td></tr>";
    }
    return "<table id=\"prices\"><caption>Prices played; what differs from the baseline in red</caption>" +
           rows + "</table>";
}

std::string PricesTable(const ReportFigures& figures) {
    if (!figures.baselineFolder.empty()) {
        return PriceComparison(figures);
    }
    std::string rows;
    for (const auto& [room, records] : figures.rooms.items()) {
        rows += "<tr><th>" + EscapeMarkup(room) + "</th><td>" + PriceList(records) + "</td></tr>";
    }
    // Content without data sets gives no rows, and then the whole table is dropped, caption
    // included.
    return rows.empty() ? std::string()
                        : "<table id=\"prices\"><caption>Prices played</caption>" + rows + "</table>";
}

// The levels the median player of `series` needs to finish `room`: "3", or "more than 12" when the median
// player did not finish it within the levels played.
std::string MedianLevels(const ReportFigures& figures, const Series& series, int room) {
    std::vector<int> needed;
    for (const SessionFigures* session : SessionsOf(figures, series)) {
        const auto rooms = LevelsPerRoom(*session);
        const auto found = rooms.find(room);
        // A room not finished, or never reached, counts as one level more than were played, so it
        // sorts behind every real count and still weighs in the median.
        needed.push_back(found != rooms.end() && found->second ? *found->second : figures.levels + 1);
    }
    // Also guards the index below, where a size of 0 minus 1 would wrap around.
    if (needed.empty()) {
        return "-";
    }
    std::sort(needed.begin(), needed.end());
    // With an even number of seeds this takes the lower of the middle two, so the answer is a
    // count some seed really had. For 2, 3, 5 and 13 with 12 levels played, index 3 / 2 = 1 gives
    // 3; for 3, 13 and 13, index 1 gives 13, shown as "more than 12".
    const int median = needed[(needed.size() - 1) / 2];
    return median > figures.levels ? "more than " + std::to_string(figures.levels) : std::to_string(median);
}

std::string SummarySection(const ReportFigures& figures) {
    const std::vector<Series> series = SeriesOf(figures);
    std::string items;
    for (int room = 1; room <= RoomController::kRoomCount; ++room) {
        std::string item = "Room" + std::to_string(room) + ":";
        for (const Series& runner : series) {
            // A baseline series gets no entry of its own; its figure is put in brackets behind the
            // same runner's current one.
            if (runner.baseline) {
                continue;
            }
            const std::string now = MedianLevels(figures, runner, room);
            item += std::string(runner.steers ? " " : "; ") + runner.label + " " + now + " levels";
            if (!figures.baselineFolder.empty()) {
                // The search cannot come up empty: SeriesOf adds a baseline twin for each runner
                // whenever the baseline folder is set, which was just checked.
                const Series& before = *std::find_if(series.begin(), series.end(), [&](const Series& other) {
                    return other.baseline && other.steers == runner.steers;
                });
                const std::string then = MedianLevels(figures, before, room);
                // Compares the texts, so two medians beyond the levels played count as unchanged.
                // An entry can read "built-in player 3 levels (baseline 4, changed)".
                item += " (baseline " + then + (now != then ? ", changed)" : ")");
            }
        }
        // The line is escaped once, here, so the labels put into it must still be raw.
        items += "<li " + Attributes({{"room", std::to_string(room)}}) + ">" + EscapeMarkup(item) + "</li>";
    }
    return "<div id=\"summary\"><h2>Levels the median player needs per room</h2><p>The median over the "
           "seeds" +
           (figures.baselineFolder.empty()
                ? std::string()
                : ", now and with the baseline " + EscapeMarkup(figures.baselineFolder)) +
           ".</p><ul>" + items + "</ul></div>";
}

}  // namespace

std::string ReportPage(const ReportFigures& figures) {
    // Both ends are included, so seeds 0 to 9 make 10; the last seed must not be below the first.
    const std::uint64_t seeds = figures.lastSeed - figures.firstSeed + 1;
    const std::string seedRange =
        figures.firstSeed == figures.lastSeed
            ? "seed " + std::to_string(figures.firstSeed)
            : "seeds " + std::to_string(figures.firstSeed) + " to " + std::to_string(figures.lastSeed);
    // The namespace and the self-closed meta tag keep the page readable as XML as well as HTML, so
    // tags added here or in a section should be closed too. The "changed" style is the one
    // ChangedPrice refers to. The session total counts both runners and, with a baseline, both
    // versions: 10 seeds then make 40 sessions.
    return "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\"><head><meta "
           "charset=\"utf-8\"/>"
           "<title>Room Runner economy</title><style>"
           "body{font-family:sans-serif;max-width:900px;margin:24px auto;color:#212121}"
           "h2{font-size:18px;margin:28px 0 4px}p{margin:4px 0 8px;color:#555}"
           "table{border-collapse:collapse;font-size:13px;margin:8px "
           "0}caption{text-align:left;font-weight:bold}"
           "th,td{text-align:left;padding:2px 10px 2px 0}.changed{font-weight:bold;color:#C62828}"
           ".grid{stroke:#E0E0E0}.axis{stroke:#757575}.tick{font-size:11px;fill:#616161}"
           ".title{font-size:13px;fill:#212121}.legend{font-size:12px;fill:#424242}"
           "</style></head><body><h1>Room Runner economy</h1><p>" +
           std::to_string(figures.levels) + " levels from a fresh start for each of " +
           std::to_string(seeds) + " " + seedRange +
           ", played by the built-in player (seed 0 as --autoplay plays; every other seed a player "
           "of its own reach and quickness) and by a runner who never steers. " +
           std::to_string(figures.sessions.size()) + " sessions in " + ShortNumber(figures.seconds) + " s, " +
           std::to_string(figures.jobs) + " at a time." +
           (figures.baselineFolder.empty()
                ? std::string()
                : " Every plot shows the same seeds played with the baseline's content (" +
                      EscapeMarkup(figures.baselineFolder) + ") in lighter colours.") +
           "</p>" + SummarySection(figures) + PricesTable(figures) + RoomsSection(figures) +
           MoneySection(figures) + ItemsSection(figures) + DoorsSection(figures) + "</body></html>\n";
}

}  // namespace room_runner
