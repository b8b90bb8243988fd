// The difficulty report's page: one HTML document with its styles inline and its charts as inline SVG,
// so that it can be opened from anywhere, committed, or mailed, with nothing else beside it.
#include <algorithm>
#include <cmath>
#include <functional>

#include "app/casual_player.hpp"
#include "app/level_report.hpp"
#include "app/svg_chart.hpp"

namespace tenstack::app {

namespace {
// The win-rate, throws and turn-length charts share blue for the bot and orange for the casual
// player, so a reader can go from one to the next. The board chart reuses both for lanes and
// colours, where they stand for no player.
constexpr const char* kBotColour = "#1f77b4";
constexpr const char* kCasualColour = "#ff7f0e";
constexpr const char* kGreyColour = "#8c8c8c";
constexpr const char* kGreenColour = "#2ca02c";
constexpr const char* kPurpleColour = "#9467bd";

// The selectors td.left and tr.miss match the class names that Cell and LevelTable write. Renaming
// one side alone loses the alignment or the tint without an error.
constexpr const char* kStyle =
    "body{font-family:sans-serif;margin:24px;color:#222;max-width:1140px}"
    "h1{font-size:22px}h2{font-size:17px;margin-top:28px}"
    "table{border-collapse:collapse;font-size:12px}th,td{border:1px solid #ccc;padding:3px 6px;text-align:right}"
    "th{background:#f2f2f2}td.left{text-align:left}tr.miss td{background:#fff1f0}"
    "svg{display:block;margin:8px 0 16px}";

// The smallest of 1, 2, 2.5 and 5 times a power of ten that is at least `value`.
double RoundUp(double value) {
  // The logarithm below has no finite value for zero or less. A chart whose lines are all zero so
  // gets an axis up to 1.
  if (value <= 0) return 1;
  // For 37 the logarithm is about 1.57, so the power is 10 and the steps tried are 10, 20, 25 and
  // 50; 50 is returned.
  const double power = std::pow(10.0, std::floor(std::log10(value)));
  // The step of 10 catches values above five times the power: 70 gives 100. The small tolerance
  // lets a value that is a hair above a step through rounding stay on it instead of jumping to the
  // next.
  for (double step : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (step * power >= value - 1e-9) return step * power;
  return 10 * power;
}

// Reads one number out of every level, in list order. The charts rely on that order: a value's
// index is its level's place on the horizontal axis, and bands are matched to lines in the same
// way.
std::vector<double> Each(const std::vector<ReportLevel>& levels, const std::function<double(const ReportLevel&)>& of) {
  std::vector<double> values;
  for (const ReportLevel& level : levels) values.push_back(of(level));
  return values;
}

// The largest value of the chart's lines.
double Most(const Chart& chart) {
  // Starting from 0 means that a chart without values gives 0, which RoundUp then turns into 1.
  double most = 0;
  for (const ChartSeries& series : chart.series)
    for (double value : series.values) most = std::max(most, value);
  return most;
}

// Takes a share from 0 to 1, not a percentage: 0.756 gives "76 %".
std::string Percent(double share) { return Fixed(share * 100, 0) + " %"; }

// Rates and band limits are shares, so all are multiplied by 100 to fit the axis, which is fixed
// at 100 so that reports can be compared by eye.
Chart WinRates(const std::vector<ReportLevel>& levels) {
  Chart chart;
  chart.title = "Win rate per level";
  chart.unit = "%";
  chart.yMost = 100;
  chart.series = {{"bot", kBotColour, Each(levels, [](const ReportLevel& l) { return l.bot.winRate() * 100; })},
                  {"casual", kCasualColour, Each(levels, [](const ReportLevel& l) { return l.casual.winRate() * 100; })}};
  // One band per level, in the order of the series, since the chart places a band by its index
  // alone.
  for (const ReportLevel& level : levels)
    chart.bands.emplace_back(level.target.casualLeast * 100, level.target.casualMost * 100);
  chart.bandName = "casual player's target band";
  chart.references = {{kLeastBotWinRate * 100, "bot at least " + Fixed(kLeastBotWinRate * 100, 0) + " %"}};
  return chart;
}

// The two series of moves left end in true, which draws them dashed; they share their player's
// colour with the solid line of throws.
Chart ThrowsAndMovesLeft(const std::vector<ReportLevel>& levels) {
  Chart chart;
  chart.title = "Mean throws and moves left per level (moves left over won games)";
  chart.series = {
      {"moves of the level", kGreyColour, Each(levels, [](const ReportLevel& l) { return double(l.moves); })},
      {"bot throws", kBotColour, Each(levels, [](const ReportLevel& l) { return l.bot.meanThrows; })},
      {"casual throws", kCasualColour, Each(levels, [](const ReportLevel& l) { return l.casual.meanThrows; })},
      {"bot moves left", kBotColour, Each(levels, [](const ReportLevel& l) { return l.bot.meanMovesLeft; }), true},
      {"casual moves left", kCasualColour, Each(levels, [](const ReportLevel& l) { return l.casual.meanMovesLeft; }),
       true}};
  // Has to come after the series are set, because Most reads them. With a largest value of 37 the
  // axis ends at 50.
  chart.yMost = RoundUp(Most(chart));
  return chart;
}

Chart BoardsAndColours(const std::vector<ReportLevel>& levels) {
  Chart chart;
  chart.title = "Board size, colours and goals per level";
  chart.series = {{"lanes", kBotColour, Each(levels, [](const ReportLevel& l) { return double(l.lanes); })},
                  {"cells per lane", kGreenColour, Each(levels, [](const ReportLevel& l) { return double(l.depth); })},
                  {"colours", kCasualColour, Each(levels, [](const ReportLevel& l) { return double(l.colours); })},
                  {"goals", kPurpleColour, Each(levels, [](const ReportLevel& l) { return double(l.goals.size()); }),
                   true}};
  // 10 gives whole numbers at the axis' ticks.
  chart.yMost = std::max(10.0, RoundUp(Most(chart)));
  return chart;
}

// Both lines hold a level's single longest wait, not a mean, so one slow throw is enough to lift a
// point.
Chart TurnLengths(const std::vector<ReportLevel>& levels) {
  Chart chart;
  chart.title = "Turn length: the longest a throw kept input closed (game seconds)";
  chart.unit = " s";
  chart.series = {
      {"bot", kBotColour, Each(levels, [](const ReportLevel& l) { return l.bot.longestInputClosedSeconds; })},
      {"casual", kCasualColour, Each(levels, [](const ReportLevel& l) { return l.casual.longestInputClosedSeconds; })}};
  chart.references = {{kMostInputClosedSeconds, "limit " + Fixed(kMostInputClosedSeconds, 0) + " s"}};
  // The factor of 1.25 leaves room above the limit: its line lies at four fifths of the height or
  // lower, even when all turns are short. Longer turns stretch the axis further.
  chart.yMost = RoundUp(std::max(kMostInputClosedSeconds * 1.25, Most(chart)));
  return chart;
}

// Joins a level's goals as name and value, such as "name 10, other 5"; no goals give an empty
// cell.
std::string Goals(const ReportLevel& level) {
  std::string text;
  for (const GoalDefinition& goal : level.goals) {
    if (!text.empty()) text += ", ";
    text += std::string(ItemTypeName(goal.ItemType)) + " " + std::to_string(goal.Value);
  }
  return text;
}

// Escapes its text here, so callers pass plain text; markup handed in would show up as characters
// on the page.
std::string Cell(const std::string& text, bool left = false) {
  return std::string(left ? "<td class=\"left\">" : "<td>") + EscapeHtml(text) + "</td>";
}

// The cells of a row are added in the order of the twelve headings, so a new column needs a change
// in both places.
std::string LevelTable(const std::vector<ReportLevel>& levels) {
  std::string html =
      "<table id=\"levels\"><thead><tr><th>Level</th><th>Board</th><th>Colours</th><th>Goals</th><th>Moves</th>"
      "<th>Casual band</th><th>Casual wins</th><th>Bot wins</th><th>Throws<br>casual / bot</th>"
      "<th>Moves left<br>casual / bot</th><th>Longest turn</th><th>Misses</th></tr></thead><tbody>";
  for (const ReportLevel& level : levels) {
    std::string misses;
    // All misses are joined into one string, and that string also decides the row's class: a level
    // without misses gets an empty last cell and no tint.
    for (const std::string& miss : level.Misses()) misses += (misses.empty() ? "" : "; ") + miss;
    html += misses.empty() ? "<tr class=\"level\">" : "<tr class=\"level miss\">";
    html += Cell(std::to_string(level.number())) + Cell(std::to_string(level.lanes) + " x " + std::to_string(level.depth)) +
            Cell(std::to_string(level.colours)) + Cell(Goals(level), true) + Cell(std::to_string(level.moves)) +
            Cell(Fixed(level.target.casualLeast * 100, 0) + "–" + Fixed(level.target.casualMost * 100, 0) + " %") +
            Cell(Percent(level.casual.winRate())) + Cell(Percent(level.bot.winRate())) +
            Cell(Fixed(level.casual.meanThrows, 1) + " / " + Fixed(level.bot.meanThrows, 1)) +
            Cell(Fixed(level.casual.meanMovesLeft, 1) + " / " + Fixed(level.bot.meanMovesLeft, 1)) +
            Cell(Fixed(level.LongestInputClosedSeconds(), 1) + " s") + Cell(misses, true) + "</tr>";
  }
  return html + "</tbody></table>";
}

// Per block of ten levels: the mean win rates and how many levels fit their band.
std::string BlockTable(const std::vector<ReportLevel>& levels) {
  std::string html =
      "<table id=\"blocks\"><thead><tr><th>Levels</th><th>Casual win rate</th><th>Bot win rate</th>"
      "<th>Casual in band</th></tr></thead><tbody>";
  // The last block may be shorter. With blocks of 10, 25 levels give 1–10, 11–20 and 21–25.
  for (std::size_t first = 0; first < levels.size(); first += kBlockLength) {
    const std::size_t end = std::min(first + kBlockLength, levels.size());
    double casual = 0;
    double bot = 0;
    int inBand = 0;
    for (std::size_t i = first; i < end; ++i) {
      casual += levels[i].casual.winRate();
      bot += levels[i].bot.winRate();
      inBand += levels[i].target.CasualRateFits(levels[i].casual.winRate()) ? 1 : 0;
    }
    // The divisor is the number of levels really in the block, so a short last block is averaged
    // correctly. It is at least 1, because first is below the list's size.
    const double count = static_cast<double>(end - first);
    // first counts from 0 and needs the 1 added; end is one past the last index, which is already
    // the last number when counting from 1.
    html += "<tr class=\"block\">" + Cell(std::to_string(first + 1) + "–" + std::to_string(end)) +
            Cell(Percent(casual / count)) + Cell(Percent(bot / count)) +
            Cell(std::to_string(inBand) + " of " + std::to_string(end - first)) + "</tr>";
  }
  return html + "</tbody></table>";
}
}  // namespace

std::string ReportPage(const std::vector<ReportLevel>& levels, const ReportSettings& settings) {
  // An empty folder stands for the levels that come with the game.
  const std::string folder = settings.folder.empty() ? "the shipped levels" : settings.folder;
  std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Level difficulty report</title>";
  html += std::string("<style>") + kStyle + "</style></head><body>\n";
  html += "<h1>Level difficulty report: " + EscapeHtml(folder) + "</h1>\n";
  // The last seed is the first plus the count minus 1: 200 seeds from 1 end at 200. Taking at
  // least 1 keeps a count of 0 from giving a last seed below the first, which would wrap around
  // for an unsigned first seed of 0.
  html += "<p>" + std::to_string(levels.size()) + " levels, each played " + std::to_string(settings.seeds) +
          " times by the bot (the throw advisor's best lane every throw) and " + std::to_string(settings.seeds) +
          " times by the casual player (the best lane with a chance of " + Percent(kCasualBestLaneChance) +
          ", otherwise a neighbour of it or a lane that merges), with seeds " + std::to_string(settings.firstSeed) +
          " to " + std::to_string(settings.firstSeed + static_cast<std::uint64_t>(std::max(settings.seeds, 1)) - 1) +
          ". The band is where the casual player's win rate should lie; the bot should win at least " +
          Percent(kLeastBotWinRate) + " of its games, and no throw should keep input closed longer than " +
          Fixed(kMostInputClosedSeconds, 0) + " s of game time.</p>\n";
  html += "<h2>Blocks of ten</h2>\n" + BlockTable(levels) + "\n";
  html += "<h2>Charts</h2>\n";
  // All four charts are built before the first is drawn, and their order in this list is their
  // order on the page.
  for (const Chart& chart : {WinRates(levels), ThrowsAndMovesLeft(levels), BoardsAndColours(levels), TurnLengths(levels)})
    html += SvgChart(chart) + "\n";
  html += "<h2>Levels</h2>\n" + LevelTable(levels) + "\n</body></html>\n";
  return html;
}

}  // namespace tenstack::app
