/*
 * Turns the figures of a finished run into one self-contained page of tables and SVG plots.
 * ReportPage joins the fragments the section functions return. Most sections start from SeriesOf,
 * which fixes the order of runner and version, pick their sessions with SessionsOf, reduce them to
 * counts, means or shares, and draw these with a Plot. A Plot gathers markup in one string: the
 * constructor lays out the legend, Panel sets the scale and categories, then Bar or Series add
 * marks, and Svg wraps the result. The data attributes on the marks repeat the plotted values, so
 * they can be read without measuring shapes.
 */
#include "apps/room-runner/report_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>

namespace room_runner {
namespace {

// The number of panels in the rooms plot and of lines in the summary. Rooms are numbered from 1,
// and figures for a room above this number are not drawn.
constexpr int kRoomCount = 3;

// The two runners, in the order the plots show them; the baseline's colour is a lighter one of the same.
struct Runner {
    // Together with the baseline flag this selects the sessions of a series, see Belongs.
    bool steers;
    // Written as the data-runner attribute of the marks, while the label is for readers.
    const char* key;
    const char* label;
    const char* colour;
    const char* baselineColour;
};
// The steering runner has to stay first: SummarySection puts a space before it and a semicolon
// before the other one.
constexpr Runner kRunners[] = {{true, "steering", "built-in player", "#1E88E5", "#90CAF9"},
                               {false, "straight", "never steers", "#FB8C00", "#FFCC80"}};

// One runner on one version of the content: what each plot shows a bar or a line of, in order.
struct Series {
    bool steers;
    // False for the content being reported on, true for the content it is compared with.
    bool baseline;
    const char* key;
    std::string label;
    const char* colour;
};

// Gives two series without a baseline folder and four with one, each runner's current series
// directly followed by its baseline. Sections use the index in this vector as the slot of a bar
// and as a map key, so the order has to be the same on each call for the same figures.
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

// Works in one pass over the input, so the ampersands of the entities it inserts are not escaped
// again. Single quotes stay as they are, so an attribute that holds the result must be enclosed in
// double quotes.
std::string Escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Number(double value, int decimals = 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out = text;
    // Zeros may only be stripped behind a decimal point; without this test, 10 printed with no
    // decimals would shrink to 1. With one decimal, 3.0 loses its zero, then its point, and
    // becomes 3.
    if (out.find('.') != std::string::npos) {
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.') {
            out.pop_back();
        }
    }
    // A small negative such as -0.04 is printed as -0.0 and stripped to -0, which is turned into a
    // plain 0 here.
    return out == "-0" ? "0" : out;
}

// A tick step of 1, 2 or 5 times a power of ten that splits [0, most] into at most five parts.
double TickStep(double most) {
    // The logarithm below needs a positive number, so an empty range gets a step of 1.
    if (most <= 0) {
        return 1;
    }
    // For most = 37 the rough step is 7.4 and the power is 1; 1, 2 and 5 are too small, so the
    // step is 10. For most = 100 the rough step is 20, the power is 10, and the factor 2 gives 20.
    const double rough = most / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    // The factor 10 should already have matched, as the power is less than ten times below the
    // rough step; this covers a rounding error in the logarithm.
    return 10 * power;
}

// One SVG picture of one or more panels, each with categories along x and values from 0 up along y.
class Plot {
public:
    static constexpr double kWidth = 860;
    static constexpr double kPanelHeight = 220;
    static constexpr double kTop = 48;  // room for a row of the legend and the panel titles
    static constexpr double kLegendRow = 18;
    static constexpr double kBottom = 44;
    static constexpr double kLeft = 56;
    static constexpr double kGap = 36;

    // `legend`: swatches along the top, each (label, colour, dash): dash "bar" for a bar, "" for a line.
    Plot(int panels, std::string xLabel, std::string yLabel,
         const std::vector<std::tuple<std::string, std::string, std::string>>& legend)
        : panels_(panels), xLabel_(std::move(xLabel)), yLabel_(std::move(yLabel)) {
        // Has to run before anything else is drawn: it sets legendHeight_, which Top() adds to the
        // position of the panels, grid lines and marks.
        Legend(legend);
    }

    // Begins panel `index` (from 0), titled when there are several, with `categories` along x and values
    // up to `most`.
    void Panel(int index, std::string title, std::vector<std::string> categories, double most) {
        current_ = index;
        categories_ = std::move(categories);
        step_ = TickStep(most);
        // Rounds the top up to a whole number of steps, so the highest grid line is the top edge:
        // 37 with a step of 10 gives 40. The max with the step keeps the top above zero, as Y
        // divides by it.
        top_ = std::max(step_, std::ceil(most / step_) * step_);
        const double x0 = PanelLeft();
        const double width = PanelWidth();
        // The group holds just the grid, the labels and the axis, and is closed at the end of this
        // method. Marks are appended after it, and since SVG paints in document order they lie
        // over the grid.
        svg_ += "<g class=\"panel\">";
        if (panels_ > 1) {
            svg_ += Text(x0 + width / 2, Top() - 8, Escape(title), "middle", "title");
        }
        // The small tolerance keeps the top tick when repeated addition of a fraction such as 0.2
        // ends slightly above the top.
        for (double tick = 0; tick <= top_ + 1e-9; tick += step_) {
            const double y = Y(tick);
            svg_ += Line(x0, y, x0 + width, y, "grid");
            // One decimal is enough for the labels, since the sections pass a maximum of at least
            // 1 and the step is then at least 0.2.
            svg_ += Text(x0 - 6, y + 4, Number(tick), "end", "tick");
        }
        for (std::size_t i = 0; i < categories_.size(); ++i) {
            svg_ +=
                Text(CategoryMiddle(i), Top() + kPanelHeight + 16, Escape(categories_[i]), "middle", "tick");
        }
        svg_ += Line(x0, Y(0), x0 + width, Y(0), "axis");
        svg_ += Text(x0 + width / 2, Top() + kPanelHeight + 34, Escape(xLabel_), "middle", "tick");
        svg_ += "</g>";
    }

    // A bar of runner `slot` (of `slots`) in category `category`; `data` goes into the mark's attributes.
    void Bar(std::size_t category, int slot, int slots, double value, const char* colour,
             const std::string& data, const std::string& title) {
        // The bars of a category share 80 % of its width, centred on its middle. In one panel with
        // 12 categories a category is about 66.2 wide, the band 52.9, and each of four slots 13.2.
        const double band = CategoryWidth() * 0.8;
        const double width = band / slots;
        const double x = CategoryMiddle(category) - band / 2 + slot * width;
        const double y = Y(value);
        // Moving the bar in by 1 and making it 2 narrower leaves a gap of 2 between neighbours.
        // SVG measures y downwards, so the rectangle starts at the value's y and its height
        // reaches down to the y of zero.
        svg_ += "<rect x=\"" + Number(x + 1) + "\" y=\"" + Number(y) + "\" width=\"" + Number(width - 2) +
                "\" height=\"" + Number(Y(0) - y) + "\" fill=\"" + colour + "\" " + data + "><title>" +
                Escape(title) + "</title></rect>";
    }

    // A line through one value per category, with a dot at each.
    void Series(const std::vector<double>& values, const char* colour, const char* dash,
                const std::vector<std::string>& data, const std::vector<std::string>& titles) {
        std::string points;
        for (std::size_t i = 0; i < values.size(); ++i) {
            points += Number(CategoryMiddle(i)) + "," + Number(Y(values[i])) + " ";
        }
        // An empty dash leaves the dash attribute out, which gives a solid line. The polyline goes
        // in before the circles, so the dots lie on top of it.
        svg_ += "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"2\"" +
                (*dash ? " stroke-dasharray=\"" + std::string(dash) + "\"" : std::string()) + " points=\"" +
                points + "\"/>";
        for (std::size_t i = 0; i < values.size(); ++i) {
            svg_ += "<circle cx=\"" + Number(CategoryMiddle(i)) + "\" cy=\"" + Number(Y(values[i])) +
                    "\" r=\"3\" fill=\"" + colour + "\" " + data[i] + "><title>" + Escape(titles[i]) +
                    "</title></circle>";
        }
    }

    // Only wraps what has been gathered and leaves the state as it is. With one legend row the
    // picture is 48 + 220 + 44 = 312 high, and each further row adds 18.
    std::string Svg() const {
        const double height = Top() + kPanelHeight + kBottom;
        const double middle = Top() + kPanelHeight / 2;
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Number(kWidth) + " " +
               Number(height) + "\" width=\"" + Number(kWidth) + "\" height=\"" + Number(height) + "\">" +
               svg_ + "<text x=\"14\" y=\"" + Number(middle) + "\" transform=\"rotate(-90 14 " +
               Number(middle) + ")\" text-anchor=\"middle\" class=\"tick\">" + Escape(yLabel_) +
               "</text></svg>";
    }

private:
    // Swatches in rows of their own when they do not fit in one.
    void Legend(const std::vector<std::tuple<std::string, std::string, std::string>>& entries) {
        double x = kLeft;
        double y = 10;
        for (const auto& [label, colour, dash] : entries) {
            // An estimate, as the real text width is unknown here: 28 for the swatch and its gap,
            // 7 per byte of the label and 12 before the next entry. A label of 15 characters takes
            // 145.
            const double width = 40 + 7.0 * static_cast<double>(label.size());
            // The first test keeps a label that is too wide for a row from leaving an empty row
            // before it. In the money plot with a baseline the four runners and "collected" end at
            // 837; "spent on items" needs 138 more, so it opens a second row.
            if (x > kLeft && x + width > kWidth) {
                x = kLeft;
                y += kLegendRow;
            }
            svg_ += "<line x1=\"" + Number(x) + "\" y1=\"" + Number(y) + "\" x2=\"" + Number(x + 22) +
                    "\" y2=\"" + Number(y) + "\" stroke=\"" + colour + "\" stroke-width=\"" +
                    (dash == "bar" ? "8" : "2") + "\"" +
                    (dash.empty() || dash == "bar" ? std::string() : " stroke-dasharray=\"" + dash + "\"") +
                    "/>";
            svg_ += Text(x + 28, y + 4, Escape(label), "start", "legend");
            x += width;
        }
        // Zero for a single row and 18 for two; from here on Top() moves everything below the
        // legend down by this much.
        legendHeight_ = y - 10;
    }

    double Top() const { return kTop + legendHeight_; }
    // Leaves 10 free at the right edge. Three panels get (860 - 56 - 10 - 72) / 3, about 240.7
    // each; a single one gets 794.
    double PanelWidth() const { return (kWidth - kLeft - 10 - (panels_ - 1) * kGap) / panels_; }
    double PanelLeft() const { return kLeft + current_ * (PanelWidth() + kGap); }
    double CategoryWidth() const {
        // Counts at least one category, so that an empty list does not divide by zero.
        return PanelWidth() / static_cast<double>(std::max<std::size_t>(1, categories_.size()));
    }
    double CategoryMiddle(std::size_t i) const {
        return PanelLeft() + (static_cast<double>(i) + 0.5) * CategoryWidth();
    }
    // Maps zero to the bottom of the panel and top_ to its upper edge. With Top() at 48 and top_
    // at 40, the value 10 lands at 48 + 220 * 0.75 = 213.
    double Y(double value) const { return Top() + kPanelHeight * (1 - value / top_); }

    static std::string Line(double x1, double y1, double x2, double y2, const char* kind) {
        return "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) + "\" y2=\"" +
               Number(y2) + "\" class=\"" + kind + "\"/>";
    }
    // Inserts the text as it is, so callers have to escape it first. The kind is a class name that
    // the style block in ReportPage gives its size and colour.
    static std::string Text(double x, double y, const std::string& text, const char* anchor,
                            const char* kind) {
        return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" + anchor +
               "\" class=\"" + kind + "\">" + text + "</text>";
    }

    int panels_;
    std::string xLabel_;
    std::string yLabel_;
    int current_ = 0;
    std::vector<std::string> categories_;
    double step_ = 1;
    double top_ = 1;
    double legendHeight_ = 0;  // the rows of the legend beyond the first
    std::string svg_;
};

// Builds the data attributes of a mark, for example data-room="1" data-levels="3". Values are
// escaped, but names are not, so names have to be plain literals.
std::string Attributes(std::initializer_list<std::pair<const char*, std::string>> pairs) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        out += std::string(out.empty() ? "" : " ") + "data-" + name + "=\"" + Escape(value) + "\"";
    }
    return out;
}

std::vector<std::tuple<std::string, std::string, std::string>> BarLegend(const std::vector<Series>& series) {
    std::vector<std::tuple<std::string, std::string, std::string>> legend;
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

bool Belongs(const SessionFigures& session, const Series& series) {
    return session.steers == series.steers && session.baseline == series.baseline;
}

// The pointers refer into figures.sessions, so they hold only as long as the figures live and that
// vector is not changed.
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
    // Counts the levels since the last finished room and goes back to zero only on a finish, so it
    // relies on a session staying in a room until that room is finished.
    int levelsInRoom = 0;
    for (const LevelFigures& level : session.levels) {
        ++levelsInRoom;
        // Entering a room records it as not finished. A room the session never reached gets no
        // entry at all; MedianLevels treats both cases alike.
        if (!rooms.contains(level.room)) {
            rooms[level.room] = std::nullopt;
        }
        if (level.finishedRoom) {
            // Only the first finish is stored, so a later visit does not replace it. Three levels
            // in room 1 with a finish on the third, then two in room 2 with a finish, give 3 and
            // 2.
            if (!rooms[level.room]) {
                rooms[level.room] = levelsInRoom;
            }
            levelsInRoom = 0;
        }
    }
    return rooms;
}

std::string RoomsSection(const ReportFigures& figures) {
    const std::vector<Series> series = SeriesOf(figures);
    // For each room and series: seeds by levels needed (0 stands for "not within the levels played").
    std::map<int, std::map<std::size_t, std::map<int, int>>> counts;
    int most = 1;
    for (std::size_t slot = 0; slot < series.size(); ++slot) {
        for (const SessionFigures* session : SessionsOf(figures, series[slot])) {
            for (const auto& [room, levels] : LevelsPerRoom(*session)) {
                // Zero is free as the key for an unfinished room, because a finished one has taken
                // at least one level.
                counts[room][slot][levels.value_or(0)] += 1;
                most = std::max(most, levels.value_or(0));
            }
        }
    }
    Plot plot(kRoomCount, "levels needed", "seeds", BarLegend(series));
    std::vector<std::string> categories;
    // The largest count over all rooms and series sets the categories, so the panels share the
    // same x axis. The y scale is set for each panel from its own tallest bar.
    for (int levels = 1; levels <= most; ++levels) {
        categories.push_back(std::to_string(levels));
    }
    categories.push_back("more");
    for (int room = 1; room <= kRoomCount; ++room) {
        int tallest = 1;
        // Looking up a room nobody reached adds an empty entry, so its panel is still drawn, with
        // a scale up to 1 and no bars.
        for (const auto& [slot, byLevels] : counts[room]) {
            for (const auto& [levels, seeds] : byLevels) {
                tallest = std::max(tallest, seeds);
            }
        }
        plot.Panel(room - 1, "Room" + std::to_string(room), categories, tallest);
        for (std::size_t slot = 0; slot < series.size(); ++slot) {
            const Series& runner = series[slot];
            for (std::size_t i = 0; i < categories.size(); ++i) {
                // Turns the category index back into the key of the counts. With most = 4 the
                // indexes 0 to 3 mean 1 to 4 levels, and index 4, the last one, is "more" with key
                // 0.
                const int levels = i + 1 < categories.size() ? static_cast<int>(i) + 1 : 0;
                const auto& byLevels = counts[room][slot];
                const auto found = byLevels.find(levels);
                const int seeds = found == byLevels.end() ? 0 : found->second;
                // Counts of zero get no mark here, unlike in the items and doors plots, which add
                // a bar of zero height with its attributes.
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
    std::vector<double> sums(levels, 0.0);
    std::vector<int> counts(levels, 0);
    for (const SessionFigures* session : sessions) {
        for (const LevelFigures& level : session->levels) {
            // Level numbers start at 1 and the vectors at 0; numbers outside the range are skipped
            // so that they cannot index past the ends.
            if (level.number >= 1 && level.number <= levels) {
                sums[level.number - 1] += field(level);
                counts[level.number - 1] += 1;
            }
        }
    }
    for (int i = 0; i < levels; ++i) {
        // Divides by the sessions that have this level, not by all of them: values of 10 and 20
        // with a third session lacking the level give 15. A level without any session becomes 0.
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

std::string MoneySection(const ReportFigures& figures) {
    struct Measure {
        const char* key;
        const char* label;
        const char* dash;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        int (*field)(const LevelFigures&);
    };
    const Measure measures[] = {
        {"collected", "collected", "", [](const LevelFigures& l) { return l.collected; }},
        {"spent", "spent on items", "7 4", [](const LevelFigures& l) { return l.spent; }},
        {"lost", "lost to gates", "2 3", [](const LevelFigures& l) { return l.lostToGates; }},
    };
    const std::vector<Series> runners = SeriesOf(figures);
    // A flat list, runner by runner with the three measures inside each, so the entry for runner r
    // and measure m is at r * 3 + m.
    std::vector<std::vector<double>> series;
    double most = 1;
    for (const Series& runner : runners) {
        for (const Measure& measure : measures) {
            series.push_back(MeanPerLevel(SessionsOf(figures, runner), figures.levels, measure.field));
            // Reading the largest element needs a non-empty vector, so figures.levels has to be at
            // least 1.
            most = std::max(most, *std::max_element(series.back().begin(), series.back().end()));
        }
    }
    std::vector<std::tuple<std::string, std::string, std::string>> legend;
    // Colour tells the runners apart and the dash pattern the measures, so the legend lists the
    // two separately, the measures in a neutral grey.
    for (const Series& runner : runners) {
        legend.emplace_back(runner.label, runner.colour, "");
    }
    for (const Measure& measure : measures) {
        legend.emplace_back(measure.label, "#757575", measure.dash);
    }
    Plot plot(1, "level", "money (mean over the seeds)", legend);
    plot.Panel(0, "", LevelCategories(figures.levels), most);
    // The baseline's lines go underneath, so that where both agree the current one shows.
    for (const bool baseline : {true, false}) {
        std::size_t index = 0;
        for (const Series& runner : runners) {
            for (const Measure& measure : measures) {
                // The index has to advance before the test below, also for runners skipped in this
                // pass, or the values would no longer match their runner and measure.
                const std::vector<double>& values = series[index++];
                if (runner.baseline != baseline) {
                    continue;
                }
                std::vector<std::string> data, titles;
                for (std::size_t i = 0; i < values.size(); ++i) {
                    data.push_back(Attributes({RunnerAttribute(runner),
                                               VersionAttribute(runner),
                                               {"measure", measure.key},
                                               {"level", std::to_string(i + 1)},
                                               {"value", Number(values[i])}}));
                    titles.push_back("level " + std::to_string(i + 1) + ", " + runner.label + ": " +
                                     Number(values[i]) + " " + measure.label);
                }
                plot.Series(values, runner.colour, measure.dash, data, titles);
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
    // Starting at 1 keeps a usable scale when nothing was bought.
    double most = 1;
    for (const Series& runner : series) {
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
            plot.Bar(
                level, static_cast<int>(slot), static_cast<int>(series.size()), value, runner.colour,
                Attributes({RunnerAttribute(runner),
                            VersionAttribute(runner),
                            {"level", std::to_string(level + 1)},
                            {"value", Number(value)}}),
                "level " + std::to_string(level + 1) + ", " + runner.label + ": " + Number(value) + " items");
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
    int lastDoor = 1;
    for (std::size_t slot = 0; slot < series.size(); ++slot) {
        for (const SessionFigures* session : SessionsOf(figures, series[slot])) {
            for (const LevelFigures& level : session->levels) {
                for (const DoorFigures& door : level.doors) {
                    // The lookup creates a pair of zeros the first time a series meets a door, and
                    // the references let the counts be raised in place.
                    auto& [afforded, reached] = doors[door.door][slot];
                    afforded += door.afforded ? 1 : 0;
                    reached += 1;
                    lastDoor = std::max(lastDoor, door.door);
                }
            }
        }
    }
    std::vector<std::string> categories;
    // Runs to the highest door number seen in any series, so they all share the same categories;
    // with no doors at all there is still one.
    for (int door = 1; door <= lastDoor; ++door) {
        categories.push_back("door " + std::to_string(door));
    }
    Plot plot(1, "door along the track", "% afforded", BarLegend(series));
    // A fixed maximum of 100 gives ticks every 20 and a top of exactly 100, whatever the shares
    // are.
    plot.Panel(0, "", categories, 100);
    for (std::size_t slot = 0; slot < series.size(); ++slot) {
        const Series& runner = series[slot];
        for (int door = 1; door <= lastDoor; ++door) {
            const auto [afforded, reached] = doors[door][slot];
            // 30 afforded of 40 reached gives 75. A door the series never reached is drawn as 0,
            // and its "reached" attribute tells it apart from one that was never affordable.
            const double share = reached ? 100.0 * afforded / reached : 0.0;
            plot.Bar(door - 1, static_cast<int>(slot), static_cast<int>(series.size()), share, runner.colour,
                     Attributes({RunnerAttribute(runner),
                                 VersionAttribute(runner),
                                 {"door", std::to_string(door)},
                                 {"value", Number(share)},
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
    std::vector<std::pair<std::string, int>> prices;
    if (records.is_array()) {
        for (const nlohmann::json& record : records) {
            // Records without a whole-number price are left out, and a value that is not an array
            // gives an empty list. A record without a name is listed as "?".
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
        items += (items.empty() ? "" : ", ") + Escape(name) + " " + std::to_string(price);
    }
    return items;
}

// An item whose price differs from the baseline's: "NAME NOW (baseline THEN)", marked.
std::string ChangedPrice(const std::string& room, const std::string& name, const std::string& now,
                         const std::string& then) {
    // The name is escaped here, but now and then are inserted as they are; the caller passes a
    // number in digits or "none".
    return "<span class=\"changed\" " + Attributes({{"room", room}, {"item", name}}) + ">" + Escape(name) +
           " " + now + " (baseline " + then + ")</span>";
}

// With a baseline: each room's prices now, those that differ in the baseline marked with the baseline's.
std::string PriceComparison(const ReportFigures& figures) {
    std::string rows;
    std::set<std::string> rooms;
    // Gathers the room names of both sets, so a room found in only one of them still gets a row.
    // Being a set, it lists each name once and in sorted order.
    for (const nlohmann::json* set : {&figures.rooms, &figures.baselineRooms}) {
        for (const auto& [room, records] : set->items()) {
            rooms.insert(room);
        }
    }
    for (const std::string& room : rooms) {
        // A room missing on one side is read as an empty list, so each item of the other side
        // shows up as changed. Both sets have to be JSON objects, because value() throws on other
        // types.
        const auto now = Prices(figures.rooms.value(room, nlohmann::json::array()));
        std::map<std::string, int> before;
        for (const auto& [name, price] : Prices(figures.baselineRooms.value(room, nlohmann::json::array()))) {
            before[name] = price;
        }
        std::string items;
        for (const auto& [name, price] : now) {
            const auto old = before.find(name);
            items += items.empty() ? "" : ", ";
            if (old != before.end() && old->second == price) {
                items += Escape(name) + " " + std::to_string(price);
            } else {
                items += ChangedPrice(room, name, std::to_string(price),
                                      old == before.end() ? "none" : std::to_string(old->second));
            }
            // Matched items are removed, so that what remains in the map is only in the baseline.
            // Prices now of Hat 50 and Bag 20 against Hat 40, Bag 20 and Cap 10 give "Hat 50
            // (baseline 40), Bag 20, Cap none (baseline 10)".
            if (old != before.end()) {
                before.erase(old);
            }
        }
        for (const auto& [name, price] : before) {
            items += (items.empty() ? "" : ", ") + ChangedPrice(room, name, "none", std::to_string(price));
        }
        rows += "<tr><th>" + Escape(room) + "</th><td>" + items + "</td></tr>";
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
        rows += "<tr><th>" + Escape(room) + "</th><td>" + PriceList(records) + "</td></tr>";
    }
    // Without rooms the whole table is left out rather than shown with just a caption.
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
        // An unfinished or unreached room counts as one level more than was played, which sorts it
        // behind every finished one and marks it for the test at the end.
        needed.push_back(found != rooms.end() && found->second ? *found->second : figures.levels + 1);
    }
    if (needed.empty()) {
        return "-";
    }
    std::sort(needed.begin(), needed.end());
    // Takes the lower of the two middle values when the number of sessions is even, so the result
    // is one that really occurred: with 12 levels played, 2, 3, 5 and 13 give 3.
    const int median = needed[(needed.size() - 1) / 2];
    return median > figures.levels ? "more than " + std::to_string(figures.levels) : std::to_string(median);
}

std::string SummarySection(const ReportFigures& figures) {
    const std::vector<Series> series = SeriesOf(figures);
    std::string items;
    for (int room = 1; room <= kRoomCount; ++room) {
        std::string item = "Room" + std::to_string(room) + ":";
        for (const Series& runner : series) {
            // Baseline series get no entry of their own; they are added in brackets behind the
            // current series of the same runner.
            if (runner.baseline) {
                continue;
            }
            const std::string now = MedianLevels(figures, runner, room);
            item += std::string(runner.steers ? " " : "; ") + runner.label + " " + now + " levels";
            if (!figures.baselineFolder.empty()) {
                // The result can be used without comparing it with the end, because SeriesOf adds
                // a baseline for each runner under the same condition as the test above.
                const Series& before = *std::find_if(series.begin(), series.end(), [&](const Series& other) {
                    return other.baseline && other.steers == runner.steers;
                });
                const std::string then = MedianLevels(figures, before, room);
                // Compares the texts, so two medians of "more than 12" count as unchanged. An
                // entry reads "built-in player 3 levels (baseline 4, changed)".
                item += " (baseline " + then + (now != then ? ", changed)" : ")");
            }
        }
        // The whole line is escaped here at once, so the pieces joined above must be plain text
        // without markup or entities.
        items += "<li " + Attributes({{"room", std::to_string(room)}}) + ">" + Escape(item) + "</li>";
    }
    return "<div id=\"summary\"><h2>Levels the median player needs per room</h2><p>The median over the "
           "seeds" +
           (figures.baselineFolder.empty()
                ? std::string()
                : ", now and with the baseline " + Escape(figures.baselineFolder)) +
           ".</p><ul>" + items + "</ul></div>";
}

}  // namespace

std::string ReportPage(const ReportFigures& figures) {
    // Both ends belong to the range, so seeds 1 to 20 are 20; the last seed must not be below the
    // first.
    const std::uint64_t seeds = figures.lastSeed - figures.firstSeed + 1;
    const std::string seedRange =
        figures.firstSeed == figures.lastSeed
            ? "seed " + std::to_string(figures.firstSeed)
            : "seeds " + std::to_string(figures.firstSeed) + " to " + std::to_string(figures.lastSeed);
    // Tags are closed and the namespace is given in the manner of XML, so fragments added here
    // should keep to that too. The style block holds the rules for the class names that Plot and
    // ChangedPrice write, so renaming a class means changing it in both places.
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
           std::to_string(figures.sessions.size()) + " sessions in " + Number(figures.seconds) + " s, " +
           std::to_string(figures.jobs) + " at a time." +
           (figures.baselineFolder.empty()
                ? std::string()
                : " Every plot shows the same seeds played with the baseline's content (" +
                      Escape(figures.baselineFolder) + ") in lighter colours.") +
           "</p>" + SummarySection(figures) + PricesTable(figures) + RoomsSection(figures) +
           MoneySection(figures) + ItemsSection(figures) + DoorsSection(figures) + "</body></html>\n";
}

}  // namespace room_runner
