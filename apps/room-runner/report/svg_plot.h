#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace room_runner {

// `text` with the characters markup reads as its own (& < > ") written as entities.
std::string EscapeMarkup(std::string_view text);

// `value` with at most `decimals` decimals and no trailing zeros: "2.5", "3", "0" (never "-0").
std::string ShortNumber(double value, int decimals = 1);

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

    // A swatch of the legend: label, colour and dash ("bar" for a bar, "" for a plain line).
    using LegendEntry = std::tuple<std::string, std::string, std::string>;

    // `legend`: the swatches along the top.
    Plot(int panels, std::string xLabel, std::string yLabel, const std::vector<LegendEntry>& legend);

    // Begins panel `index` (from 0), titled when there are several, with `categories` along x and values
    // up to `most`.
    void Panel(int index, std::string title, std::vector<std::string> categories, double most);

    // A bar of runner `slot` (of `slots`) in category `category`; `data` goes into the mark's attributes.
    void Bar(std::size_t category, int slot, int slots, double value, const char* colour,
             const std::string& data, const std::string& title);

    // A line through one value per category, with a dot at each.
    void Series(const std::vector<double>& values, const char* colour, const char* dash,
                const std::vector<std::string>& data, const std::vector<std::string>& titles);

    std::string Svg() const;

private:
    // Swatches in rows of their own when they do not fit in one.
    void Legend(const std::vector<LegendEntry>& entries);

    double Top() const { return kTop + legendHeight_; }
    double PanelWidth() const { return (kWidth - kLeft - 10 - (panels_ - 1) * kGap) / panels_; }
    double PanelLeft() const { return kLeft + current_ * (PanelWidth() + kGap); }
    double CategoryWidth() const;
    double CategoryMiddle(std::size_t i) const {
        return PanelLeft() + (static_cast<double>(i) + 0.5) * CategoryWidth();
    }
    double Y(double value) const { return Top() + kPanelHeight * (1 - value / top_); }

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

}  // namespace room_runner
