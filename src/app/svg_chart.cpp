/*
 * Draws a line chart as one piece of SVG text. SvgChart makes a Frame from the number of levels
 * and the top of the axis, and the drawing functions then append their shapes to the same string,
 * using Frame to turn levels and values into coordinates. SVG paints in document order, so the
 * order of the calls matters: grid and bands lie at the back, the reference lines above them and
 * the series on top.
 */
#include "app/svg_chart.hpp"

#include <algorithm>
#include <cstdio>

namespace tenstack::app {

namespace {
// The margins leave a plot 1028 wide (1100 - 56 - 16) and 200 high (280 - 44 - 36); the title and
// legend sit in the top margin, the level numbers in the bottom one.
constexpr double kWidth = 1100;
constexpr double kHeight = 280;
constexpr double kLeft = 56;
constexpr double kRight = 16;
constexpr double kTop = 44;
constexpr double kBottom = 36;
constexpr int kYTicks = 5;
// Up to this many levels every level gets a tick and a dot.
constexpr int kMostLevelsMarked = 40;

struct Frame {
  int levels = 1;
  double yMost = 1;

  double PlotWidth() const { return kWidth - kLeft - kRight; }
  double Step() const { return PlotWidth() / levels; }
  // The half step centres a level in its column. With 10 levels a column is 102.8 wide and the
  // first level lies at 107.4.
  double X(int level) const { return kLeft + (level + 0.5) * Step(); }
  double Y(double value) const {
    // A value off the axis is drawn at its edge instead of outside the plot. The division needs
    // yMost above 0, which SvgChart sees to.
    const double share = std::clamp(value / yMost, 0.0, 1.0);
    // SVG's y grows downwards, hence 1 - share: 50 on an axis to 100 lies at 44 + 0.5 * 200 = 144.
    return kTop + (1.0 - share) * (kHeight - kTop - kBottom);
  }
};

int LevelsOf(const Chart& chart) {
  std::size_t levels = chart.bands.size();
  for (const ChartSeries& series : chart.series) levels = std::max(levels, series.values.size());
  // At least 1, because Step divides by it. The longest of the series and the bands sets the
  // width.
  return std::max(static_cast<int>(levels), 1);
}

// Numbers of the axis: no decimals unless the axis is short.
std::string AxisNumber(double value, double most) { return Fixed(value, most < 10 ? 1 : 0); }

void Axes(std::string& svg, const Chart& chart, const Frame& frame) {
  // Five steps make six lines, both ends included: an axis to 100 gets 0, 20, 40, 60, 80 and 100.
  for (int tick = 0; tick <= kYTicks; ++tick) {
    const double value = frame.yMost * tick / kYTicks;
    const std::string y = Fixed(frame.Y(value), 1);
    svg += "<line x1=\"" + Fixed(kLeft, 0) + "\" y1=\"" + y + "\" x2=\"" + Fixed(kWidth - kRight, 0) + "\" y2=\"" + y +
           "\" stroke=\"#e3e3e3\"/>";
    svg += "<text x=\"" + Fixed(kLeft - 6, 0) + "\" y=\"" + y + "\" dy=\"4\" text-anchor=\"end\">" +
           AxisNumber(value, frame.yMost) + EscapeHtml(chart.unit) + "</text>";
  }
  // Fewer numbers on longer charts, so that they do not run into each other: tens up to 150
  // levels, then every 25th.
  const int every = frame.levels <= kMostLevelsMarked ? 1 : (frame.levels <= 150 ? 10 : 25);
  for (int level = 0; level < frame.levels; ++level) {
    const int number = level + 1;
    // Level 1 is numbered whatever the step; 120 levels show 1, 10, 20 and so on to 120.
    if (number != 1 && number % every != 0) continue;
    svg += "<text x=\"" + Fixed(frame.X(level), 1) + "\" y=\"" + Fixed(kHeight - kBottom + 16, 0) +
           "\" text-anchor=\"middle\">" + std::to_string(number) + "</text>";
  }
  svg += "<text x=\"" + Fixed(kLeft + frame.PlotWidth() / 2, 0) + "\" y=\"" + Fixed(kHeight - 4, 0) +
         "\" text-anchor=\"middle\">level</text>";
}

void Bands(std::string& svg, const Chart& chart, const Frame& frame) {
  for (std::size_t level = 0; level < chart.bands.size(); ++level) {
    const auto [low, high] = chart.bands[level];
    const double top = frame.Y(high);
    // Starts half a step left of the level's centre and is one step wide, so neighbouring bands
    // touch. The high limit has the smaller y, so low minus top gives a height that is not
    // negative.
    svg += "<rect class=\"band\" x=\"" + Fixed(frame.X(static_cast<int>(level)) - frame.Step() / 2, 2) + "\" y=\"" +
           Fixed(top, 1) + "\" width=\"" + Fixed(frame.Step(), 2) + "\" height=\"" + Fixed(frame.Y(low) - top, 1) +
           "\" fill=\"#2ca02c\" fill-opacity=\"0.16\"/>";
  }
}

void References(std::string& svg, const Chart& chart, const Frame& frame) {
  for (const ChartReference& reference : chart.references) {
    const std::string y = Fixed(frame.Y(reference.value), 1);
    svg += "<line x1=\"" + Fixed(kLeft, 0) + "\" y1=\"" + y + "\" x2=\"" + Fixed(kWidth - kRight, 0) + "\" y2=\"" + y +
           "\" stroke=\"#d62728\" stroke-dasharray=\"2 3\"/>";
    svg += "<text x=\"" + Fixed(kWidth - kRight - 4, 0) + "\" y=\"" + y + "\" dy=\"-4\" text-anchor=\"end\" fill=\"#d62728\">" +
           EscapeHtml(reference.label) + "</text>";
  }
}

void Lines(std::string& svg, const Chart& chart, const Frame& frame) {
  for (const ChartSeries& series : chart.series) {
    std::string points;
    for (std::size_t level = 0; level < series.values.size(); ++level)
      points += Fixed(frame.X(static_cast<int>(level)), 1) + "," + Fixed(frame.Y(series.values[level]), 1) + " ";
    svg += "<polyline class=\"series\" fill=\"none\" stroke=\"" + series.colour + "\" stroke-width=\"2\"" +
           (series.dashed ? " stroke-dasharray=\"6 4\"" : "") + " points=\"" + points + "\"/>";
    // Longer charts go without dots, which would crowd the line.
    if (frame.levels > kMostLevelsMarked) continue;
    for (std::size_t level = 0; level < series.values.size(); ++level)
      svg += "<circle cx=\"" + Fixed(frame.X(static_cast<int>(level)), 1) + "\" cy=\"" +
             Fixed(frame.Y(series.values[level]), 1) + "\" r=\"3\" fill=\"" + series.colour + "\"/>";
  }
}

void Legend(std::string& svg, const Chart& chart) {
  double x = kLeft;
  const double y = 30;
  // Draws at the current x and then moves it on for the next entry. The width is estimated at 7
  // units per byte of the name: "bot" takes 34 + 21 = 55, so the entry after it starts at 111. The
  // callers build their swatch from x before the call, so swatch and name line up.
  auto entry = [&](const std::string& swatch, const std::string& name) {
    svg += swatch + "<text x=\"" + Fixed(x + 22, 0) + "\" y=\"" + Fixed(y + 4, 0) + "\">" + EscapeHtml(name) + "</text>";
    x += 34 + 7.0 * static_cast<double>(name.size());
  };
  if (!chart.bands.empty())
    entry("<rect x=\"" + Fixed(x, 0) + "\" y=\"" + Fixed(y - 5, 0) +
              "\" width=\"16\" height=\"10\" fill=\"#2ca02c\" fill-opacity=\"0.25\"/>",
          chart.bandName);
  for (const ChartSeries& series : chart.series)
    entry("<line x1=\"" + Fixed(x, 0) + "\" y1=\"" + Fixed(y, 0) + "\" x2=\"" + Fixed(x + 16, 0) + "\" y2=\"" + Fixed(y, 0) +
              "\" stroke=\"" + series.colour + "\" stroke-width=\"2\"" + (series.dashed ? " stroke-dasharray=\"6 4\"" : "") +
              "/>",
          series.name);
}
}  // namespace

std::string Fixed(double value, int decimals) {
  // snprintf stays within the 64 bytes and cuts off a longer number.
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string EscapeHtml(const std::string& text) {
  std::string safe;
  // A single pass over the input, so the ampersand of an entity just added is not escaped again.
  // Bytes of UTF-8 characters pass through unchanged.
  for (char c : text) {
    switch (c) {
      case '&': safe += "&amp;"; break;
      case '<': safe += "&lt;"; break;
      case '>': safe += "&gt;"; break;
      case '"': safe += "&quot;"; break;
      default: safe += c;
    }
  }
  return safe;
}

std::string SvgChart(const Chart& chart) {
  // An axis top of 0 or less becomes 1, to keep Frame from dividing by zero.
  const Frame frame{LevelsOf(chart), chart.yMost > 0 ? chart.yMost : 1};
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Fixed(kWidth, 0) + " " +
                    Fixed(kHeight, 0) + "\" width=\"" + Fixed(kWidth, 0) + "\" height=\"" + Fixed(kHeight, 0) +
                    "\" role=\"img\" font-family=\"sans-serif\" font-size=\"12\">";
  svg += "<title>" + EscapeHtml(chart.title) + "</title>";
  svg += "<text x=\"" + Fixed(kLeft, 0) + "\" y=\"14\" font-size=\"14\" font-weight=\"bold\">" + EscapeHtml(chart.title) +
         "</text>";
  Axes(svg, chart, frame);
  Bands(svg, chart, frame);
  References(svg, chart, frame);
  Lines(svg, chart, frame);
  Legend(svg, chart);
  svg += "</svg>";
  return svg;
}

}  // namespace tenstack::app
