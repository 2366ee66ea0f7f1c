/*
 * Builds a chart as SVG text by appending each element to one string. The constructor writes the
 * legend, Panel sets the scale and categories and draws the grid, and Bar and Series place their
 * marks by that scale, so Panel has to come before them. Later elements are painted over earlier
 * ones, which keeps marks above the grid. Svg wraps the collected text with the outer element and
 * the y label.
 */
#include "apps/room-runner/report/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace room_runner {
namespace {

// A tick step of 1, 2 or 5 times a power of ten that splits [0, most] into at most five parts.
double TickStep(double most) {
    // Zero has no logarithm, so an empty range gets a step of 1.
    if (most <= 0) {
        return 1;
    }
    // For most = 37, rough is 7.4 and power is 1; 1, 2 and 5 are too small, so the step is 10. For
    // 120, rough is 24 and the step is 50.
    const double rough = most / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough) {
            return factor * power;
        }
    }
    return 10 * power;
}

std::string SvgLine(double x1, double y1, double x2, double y2, const char* kind) {
    return "<line x1=\"" + ShortNumber(x1) + "\" y1=\"" + ShortNumber(y1) + "\" x2=\"" + ShortNumber(x2) +
           "\" y2=\"" + ShortNumber(y2) + "\" class=\"" + kind + "\"/>";
}

// The text goes in as it stands, so callers escape labels first; numbers from ShortNumber need no
// escaping.
std::string SvgText(double x, double y, const std::string& text, const char* anchor, const char* kind) {
    return "<text x=\"" + ShortNumber(x) + "\" y=\"" + ShortNumber(y) + "\" text-anchor=\"" + anchor +
           "\" class=\"" + kind + "\">" + text + "</text>";
}

}  // namespace

// Works in a single pass, so the ampersands it writes are not escaped again. Apostrophes stay as
// they are, so attribute values must be in double quotes.
std::string EscapeMarkup(std::string_view text) {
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

std::string ShortNumber(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out = text;
    // Zeros are stripped only after a decimal point: 2.50 becomes 2.5 and 3.00 becomes 3, while
    // 100 printed without decimals keeps its zeros.
    if (out.find('.') != std::string::npos) {
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.') {
            out.pop_back();
        }
    }
    // A small negative value can round to -0.00, which is stripped to -0; the sign is dropped
    // here.
    return out == "-0" ? "0" : out;
}

Plot::Plot(int panels, std::string xLabel, std::string yLabel, const std::vector<LegendEntry>& legend)
    : panels_(panels), xLabel_(std::move(xLabel)), yLabel_(std::move(yLabel)) {
    Legend(legend);
}

void Plot::Panel(int index, std::string title, std::vector<std::string> categories, double most) {
    current_ = index;
    categories_ = std::move(categories);
    step_ = TickStep(most);
    // Rounds up to a whole step, so 37 with a step of 10 gives 40. At least one step remains, so
    // the scale has a height even when most is 0.
    top_ = std::max(step_, std::ceil(most / step_) * step_);
    const double x0 = PanelLeft();
    const double width = PanelWidth();
    svg_ += "<g class=\"panel\">";
    if (panels_ > 1) {
        svg_ += SvgText(x0 + width / 2, Top() - 8, EscapeMarkup(title), "middle", "title");
    }
    // The small margin keeps the top grid line when adding fractional steps overshoots top_ by a
    // rounding error.
    for (double tick = 0; tick <= top_ + 1e-9; tick += step_) {
        const double y = Y(tick);
        svg_ += SvgLine(x0, y, x0 + width, y, "grid");
        svg_ += SvgText(x0 - 6, y + 4, ShortNumber(tick), "end", "tick");
    }
    for (std::size_t i = 0; i < categories_.size(); ++i) {
        svg_ += SvgText(CategoryMiddle(i), Top() + kPanelHeight + 16, EscapeMarkup(categories_[i]), "middle",
                        "tick");
    }
    svg_ += SvgLine(x0, Y(0), x0 + width, Y(0), "axis");
    svg_ += SvgText(x0 + width / 2, Top() + kPanelHeight + 34, EscapeMarkup(xLabel_), "middle", "tick");
    svg_ += "</g>";
}

void Plot::Bar(std::size_t category, int slot, int slots, double value, const char* colour,
               const std::string& data, const std::string& title) {
    // The bars share the middle 80 percent of the category. With a category 100 wide and two
    // slots, each gets 40: slot 0 starts 40 left of the middle and slot 1 at the middle. Slots
    // count from 0.
    const double band = CategoryWidth() * 0.8;
    const double width = band / slots;
    const double x = CategoryMiddle(category) - band / 2 + slot * width;
    const double y = Y(value);
    // Each bar is inset by 1 on both sides to leave a gap. The data string is written into the tag
    // unescaped, so it must be finished attributes.
    svg_ += "<rect x=\"" + ShortNumber(x + 1) + "\" y=\"" + ShortNumber(y) + "\" width=\"" +
            ShortNumber(width - 2) + "\" height=\"" + ShortNumber(Y(0) - y) + "\" fill=\"" + colour + "\" " +
            data + "><title>" + EscapeMarkup(title) + "</title></rect>";
}

// Value i belongs to category i of the current panel. Both data and titles need an entry for each
// value, as they are indexed without a check.
void Plot::Series(const std::vector<double>& values, const char* colour, const char* dash,
                  const std::vector<std::string>& data, const std::vector<std::string>& titles) {
    std::string points;
    for (std::size_t i = 0; i < values.size(); ++i) {
        points += ShortNumber(CategoryMiddle(i)) + "," + ShortNumber(Y(values[i])) + " ";
    }
    // An empty dash string means a solid line; null is not allowed, since the first character is
    // read.
    svg_ += "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"2\"" +
            (*dash ? " stroke-dasharray=\"" + std::string(dash) + "\"" : std::string()) + " points=\"" +
            points + "\"/>";
    for (std::size_t i = 0; i < values.size(); ++i) {
        svg_ += "<circle cx=\"" + ShortNumber(CategoryMiddle(i)) + "\" cy=\"" + ShortNumber(Y(values[i])) +
                "\" r=\"3\" fill=\"" + colour + "\" " + data[i] + "><title>" + EscapeMarkup(titles[i]) +
                "</title></circle>";
    }
}

std::string Plot::Svg() const {
    const double height = Top() + kPanelHeight + kBottom;
    const double middle = Top() + kPanelHeight / 2;
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + ShortNumber(kWidth) + " " +
           ShortNumber(height) + "\" width=\"" + ShortNumber(kWidth) + "\" height=\"" + ShortNumber(height) +
           "\">" + svg_ + "<text x=\"14\" y=\"" + ShortNumber(middle) + "\" transform=\"rotate(-90 14 " +
           ShortNumber(middle) + ")\" text-anchor=\"middle\" class=\"tick\">" + EscapeMarkup(yLabel_) +
           "</text></svg>";
}

void Plot::Legend(const std::vector<LegendEntry>& entries) {
    double x = kLeft;
    double y = 10;
    for (const auto& [label, colour, dash] : entries) {
        // Estimates the text width at 7 per byte plus 40 for the sample and gaps, so a label of 8
        // letters takes 96.
        const double width = 40 + 7.0 * static_cast<double>(label.size());
        // The first entry of a row stays there even if it is too wide, as wrapping it would only
        // leave an empty row.
        if (x > kLeft && x + width > kWidth) {
            x = kLeft;
            y += kLegendRow;
        }
        // The dash value "bar" is a marker for a thick solid sample, not a dash pattern.
        svg_ += "<line x1=\"" + ShortNumber(x) + "\" y1=\"" + ShortNumber(y) + "\" x2=\"" +
                ShortNumber(x + 22) + "\" y2=\"" + ShortNumber(y) + "\" stroke=\"" + colour +
                "\" stroke-width=\"" + (dash == "bar" ? "8" : "2") + "\"" +
                (dash.empty() || dash == "bar" ? std::string() : " stroke-dasharray=\"" + dash + "\"") + "/>";
        svg_ += SvgText(x + 28, y + 4, EscapeMarkup(label), "start", "legend");
        x += width;
    }
    // Holds only the height added by wrapping, so it is 0 for a single row.
    legendHeight_ = y - 10;
}

double Plot::CategoryWidth() const {
    // Counting at least one category avoids dividing by zero when the panel has none.
    return PanelWidth() / static_cast<double>(std::max<std::size_t>(1, categories_.size()));
}

}  // namespace room_runner
