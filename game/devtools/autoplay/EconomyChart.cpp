/*
 * Turns an economy report into one SVG text, built front to back as a string. Svg first finds the
 * largest time and coin count, from which two small functions map seconds and coins to picture
 * positions; everything drawn goes through that mapping. Later elements paint over earlier ones,
 * so the order is background, grid, event markers, curves, legend. Write puts the result in a
 * file.
 */
#include "game/devtools/autoplay/EconomyChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace
{
    // The margins leave a plot of 810 by 390 units. The left one holds the coin labels, the bottom
    // one the minute labels and the axis caption.
    constexpr double width = 900.0;
    constexpr double height = 480.0;
    constexpr double left = 70.0;
    constexpr double right = 20.0;
    constexpr double top = 40.0;
    constexpr double bottom = 50.0;

    // One decimal is enough for positions and keeps a long curve short in the file.
    std::string Number(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", value);
        return text;
    }

    // A round step giving about `count` ticks over span.
    double TickStep(double span, int count)
    {
        // A zero or negative span has no logarithm to work with, so it gets a step of 1.
        if (span <= 0.0)
            return 1.0;
        // The raw step is rounded up to 1, 2, 5 or 10 times a power of ten. A span of 1300 with
        // count 6 gives raw 216.7 and magnitude 100; 100 and 200 are too small, so the step is
        // 500.
        double raw = span / count;
        double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
        for (double factor : {1.0, 2.0, 5.0, 10.0})
            if (raw <= factor * magnitude)
                return factor * magnitude;
        // Reached only if rounding in the logarithm leaves raw just above ten times the magnitude.
        return 10.0 * magnitude;
    }

    // Works character by character, so the ampersand of an entity it has just added is not escaped
    // again.
    std::string Escaped(const std::string& text)
    {
        std::string out;
        for (char c : text)
        {
            switch (c)
            {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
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

    // The legend in Svg repeats these colours as literals, so a change here must be made there
    // too. Grey is what upgrades get, since Svg skips the other kinds.
    const char* MarkerColour(const EconomyEvent& event)
    {
        if (event.Kind == "purchase")
            return "#d1495b";
        if (event.Kind == "hire")
            return "#8e44ad";
        return "#999999";
    }
}

std::string EconomyChart::Svg(const EconomyReport& report, double endTime)
{
    const std::vector<CoinPoint>& points = report.Points();
    // The lower bounds of one second and ten coins keep both divisions below away from zero, even
    // for a report with no points.
    double maxTime = std::max(endTime, 1.0);
    double maxCoins = 10.0;
    for (const CoinPoint& point : points)
    {
        // A point later than endTime widens the axis, so the curves stay inside the plot. Coins
        // earned count towards the height as well, because both curves share one scale.
        maxTime = std::max(maxTime, point.Time);
        maxCoins = std::max({maxCoins, static_cast<double>(point.Coins), static_cast<double>(point.CoinsEarned)});
    }
    const double plotWidth = width - left - right;
    const double plotHeight = height - top - bottom;
    const double minutes = maxTime / 60.0;
    const double yStep = TickStep(maxCoins, 6);
    // Rounded up to a whole step so the top grid line lies at or above the highest value: 1300
    // coins with step 500 give 1500.
    const double yMax = std::ceil(maxCoins / yStep) * yStep;
    auto x = [&](double seconds) { return left + plotWidth * (seconds / maxTime); };
    // SVG y grows downwards, hence the inversion: with yMax 1500, 750 coins land at 40 + 390 * 0.5
    // = 235, and zero lands on the bottom axis at 430.
    auto y = [&](double coins) { return top + plotHeight * (1.0 - coins / yMax); };

    std::string svg;
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(width) + "\" height=\"" + Number(height) + "\" viewBox=\"0 0 " +
           Number(width) + " " + Number(height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<text x=\"" + Number(left) + "\" y=\"24\" font-size=\"16\">Brainsqueeze economy: coins over game time</text>\n";

    // Grid and axes.
    for (double coins = 0.0; coins <= yMax + 0.5 * yStep; coins += yStep)
    {
        // The loop runs half a step past yMax so that rounding in the repeated addition cannot
        // drop the top line.
        svg += "<line x1=\"" + Number(left) + "\" y1=\"" + Number(y(coins)) + "\" x2=\"" + Number(width - right) + "\" y2=\"" +
               Number(y(coins)) + "\" stroke=\"#eeeeee\"/>\n";
        svg += "<text x=\"" + Number(left - 6) + "\" y=\"" + Number(y(coins) + 4) + "\" text-anchor=\"end\">" +
               std::to_string(static_cast<long long>(coins)) + "</text>\n";
    }
    const double xStep = TickStep(minutes, 10);
    // The tolerance keeps a last tick that falls exactly on the end of the run. Steps can be
    // fractions of a minute in a short run.
    for (double minute = 0.0; minute <= minutes + 1e-9; minute += xStep)
    {
        double at = x(minute * 60.0);
        svg += "<line x1=\"" + Number(at) + "\" y1=\"" + Number(top) + "\" x2=\"" + Number(at) + "\" y2=\"" + Number(height - bottom) +
               "\" stroke=\"#f3f3f3\"/>\n";
        char label[32];
        // %g prints whole minutes without a decimal part and still shows a fraction such as 0.5.
        std::snprintf(label, sizeof label, "%g", minute);
        svg += "<text x=\"" + Number(at) + "\" y=\"" + Number(height - bottom + 16) + "\" text-anchor=\"middle\">" + label + "</text>\n";
    }
    svg +=
        "<text x=\"" + Number(left + plotWidth / 2) + "\" y=\"" + Number(height - 10) + "\" text-anchor=\"middle\">game minutes</text>\n";
    svg += "<line x1=\"" + Number(left) + "\" y1=\"" + Number(height - bottom) + "\" x2=\"" + Number(width - right) + "\" y2=\"" +
           Number(height - bottom) + "\" stroke=\"black\"/>\n";
    svg += "<line x1=\"" + Number(left) + "\" y1=\"" + Number(top) + "\" x2=\"" + Number(left) + "\" y2=\"" + Number(height - bottom) +
           "\" stroke=\"black\"/>\n";

    // Purchases first, so the curves draw over them.
    for (const EconomyEvent& event : report.Events())
    {
        // Deaths and level-ups stay in the report but get no marker.
        if (event.Kind != "purchase" && event.Kind != "hire" && event.Kind != "upgrade")
            continue;
        double at = x(event.Time);
        // Index counts from zero, so the extractor with index 1 is labelled "extractor 2".
        std::string label = event.Kind == "purchase" ? event.What + " " + std::to_string(event.Index + 1) : event.What;
        // The title element is what a browser shows when the pointer rests on the line. Upgrades
        // are drawn fainter and get no text beside the line, so this is where their name can be
        // read.
        svg += "<line x1=\"" + Number(at) + "\" y1=\"" + Number(top) + "\" x2=\"" + Number(at) + "\" y2=\"" + Number(height - bottom) +
               "\" stroke=\"" + MarkerColour(event) + "\" stroke-dasharray=\"4 3\"" +
               (event.Kind == "upgrade" ? " stroke-opacity=\"0.5\"" : "") + "><title>" +
               Escaped(event.Kind + ": " + label + " at " + Number(event.Time / 60.0) + " min, price " + std::to_string(event.Price)) +
               "</title></line>\n";
        if (event.Kind != "upgrade")
            svg += "<text x=\"" + Number(at + 3) + "\" y=\"" + Number(top + 12) + "\" fill=\"" + MarkerColour(event) + "\">" +
                   Escaped(label) + "</text>\n";
        // The dot sits at the coins held when the event was made, which ties the marker to the
        // blue curve.
        svg += "<circle cx=\"" + Number(at) + "\" cy=\"" + Number(y(event.Coins)) + "\" r=\"3\" fill=\"" + MarkerColour(event) + "\"/>\n";
    }

    // Both curves use the same points and differ only in which count they read.
    auto polyline = [&](bool earned, const char* colour)
    {
        svg += "<polyline fill=\"none\" stroke=\"";
        svg += colour;
        svg += "\" stroke-width=\"2\" points=\"";
        for (const CoinPoint& point : points)
            svg += Number(x(point.Time)) + "," + Number(y(earned ? static_cast<double>(point.CoinsEarned) : point.Coins)) + " ";
        svg += "\"/>\n";
    };
    // Coins earned go first, so the coins held stay visible where the two curves coincide, as they
    // do until something is spent if the run starts from zero.
    polyline(true, "#2e8b57");
    polyline(false, "#1f77b4");

    // Legend.
    const double legendX = left + 12;
    // Legend rows are 16 units apart, with each text baseline 5 units below the top of its colour
    // bar.
    svg += "<rect x=\"" + Number(legendX) + "\" y=\"" + Number(top + 22) + "\" width=\"14\" height=\"3\" fill=\"#1f77b4\"/>";
    svg += "<text x=\"" + Number(legendX + 20) + "\" y=\"" + Number(top + 27) + "\">coins</text>\n";
    svg += "<rect x=\"" + Number(legendX) + "\" y=\"" + Number(top + 38) + "\" width=\"14\" height=\"3\" fill=\"#2e8b57\"/>";
    svg += "<text x=\"" + Number(legendX + 20) + "\" y=\"" + Number(top + 43) + "\">coins earned</text>\n";
    svg += "<rect x=\"" + Number(legendX) + "\" y=\"" + Number(top + 54) + "\" width=\"14\" height=\"3\" fill=\"#d1495b\"/>";
    svg += "<text x=\"" + Number(legendX + 20) + "\" y=\"" + Number(top + 59) + "\">extractor bought</text>\n";
    svg += "<rect x=\"" + Number(legendX) + "\" y=\"" + Number(top + 70) + "\" width=\"14\" height=\"3\" fill=\"#8e44ad\"/>";
    svg += "<text x=\"" + Number(legendX + 20) + "\" y=\"" + Number(top + 75) + "\">assistant hired</text>\n";
    svg += "<rect x=\"" + Number(legendX) + "\" y=\"" + Number(top + 86) + "\" width=\"14\" height=\"3\" fill=\"#999999\"/>";
    svg += "<text x=\"" + Number(legendX + 20) + "\" y=\"" + Number(top + 91) + "\">upgrade</text>\n";
    svg += "</svg>\n";
    return svg;
}

bool EconomyChart::Write(const EconomyReport& report, double endTime, const std::string& path, std::string* error)
{
    std::ofstream out(path, std::ios::trunc);
    if (out)
        out << Svg(report, endTime);
    // One check covers both a file that did not open and a write that failed, since either leaves
    // the stream in a failed state.
    if (!out)
    {
        if (error != nullptr)
            *error = "cannot write the chart to " + path;
        return false;
    }
    return true;
}
