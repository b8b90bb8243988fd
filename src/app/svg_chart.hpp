#pragma once
// A chart of figures per level as inline SVG, for pages that must stand alone: lines over the level
// numbers, a shaded band per level, horizontal reference lines, axes and a legend.
#include <string>
#include <utility>
#include <vector>

namespace tenstack::app {

struct ChartSeries {
  std::string name;
  std::string colour;  // any SVG colour: "#1f77b4"
  std::vector<double> values;  // one per level, level 1 first
  bool dashed = false;
};

struct ChartReference {
  double value = 0;
  std::string label;
};

struct Chart {
  std::string title;
  std::string unit;  // appended to the axis' numbers: "%", " s", or none
  double yMost = 1;  // the top of the axis (the bottom is 0)
  std::vector<ChartSeries> series;
  // Per level, the band from first to second (none when empty), named in the legend.
  std::vector<std::pair<double, double>> bands;
  std::string bandName;
  std::vector<ChartReference> references;
};

// The chart as one <svg> element.
std::string SvgChart(const Chart& chart);

// Text made safe for HTML and SVG.
std::string EscapeHtml(const std::string& text);

// value with `decimals` digits after the point.
std::string Fixed(double value, int decimals);

}  // namespace tenstack::app
