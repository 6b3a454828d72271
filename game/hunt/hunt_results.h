// The results card of the hunt's end forms (clear and game over): the hunt's tallies as the
// player reads them, the survival map's best kill count, and a plot of the hunt's shots. It
// reads the hunt counters and statistics; the one thing it writes is the survival map's best
// ("max_score_" and the map's number, raised when the card is first shown at a survival's end,
// NEW BEST shown when it was beaten). Its labels, plot and marks are scene data on the form.
#pragma once
#include <string>

#include "platform/core/core.h"

namespace platform {
class Label;
}  // namespace platform
struct HuntStats;
class ShotPlot;

// The preference key of survival map `map`'s best kill count (the plain "max_score" stays the
// best of any hunt, raised by the exits).
std::string mapBestKey(int map);

// The tallies as the card writes them, one per line, in the order of the card's captions.
std::string resultLines(const HuntStats& stats, int kills, int gold, double now);

class HuntResults : public platform::Component {
public:
    platform::Ref<platform::Label> values;  // the tallies, one a line (resultLines)
    platform::Ref<platform::Label> best;    // "Map best: N" in survival; hidden in a mission
    platform::ObjectRef newBest;            // "NEW BEST", shown when this hunt beat the map's best
    platform::Ref<ShotPlot> plot;           // the shots against time and distance

    static void describe(platform::TypeBuilder<HuntResults>& t);
    // Fills the card each time its form is shown (the end forms are shown once the hunt ends).
    void onEnable() override;

private:
    void showMapBest();

    bool recorded_ = false;  // this hunt's kills have been weighed against the map's best
    bool beaten_ = false;    // and they beat it
    int bestBefore_ = 0;
};

// A small scatter plot made of UI sprites: each shot of the hunt as a point on a time axis
// (left to right) against the distance it struck at (bottom to top); misses grey on the
// axis, hits in `hitColor`, head shots larger in `headColor`. Its own object's rectangle is
// the plot area.
class ShotPlot : public platform::Component {
public:
    platform::Color missColor{0.6f, 0.6f, 0.6f, 0.9f};
    platform::Color hitColor{1, 1, 1, 1};
    platform::Color headColor{1, 0.35f, 0.2f, 1};
    platform::Color axisColor{0.8f, 0.85f, 0.9f, 0.8f};
    float pointSize = 10;   // virtual pixels; a head shot's point is half as large again
    float fontSize = 18;    // the axis labels

    static void describe(platform::TypeBuilder<ShotPlot>& t);
    // Draws the shots of `stats` over `seconds` of hunt, replacing what it drew before.
    void draw(const HuntStats& stats, double seconds);
    // The greatest distance the upward axis shows, metres: the farthest strike rounded up to
    // a step of 50 (50 when nothing was struck).
    static float axisDistance(const HuntStats& stats);

private:
    platform::GameObject* widget(const std::string& name, platform::Vec2 anchor, platform::Vec2 pivot, platform::Vec2 size);
    void axes(double seconds, float metres);
    void clear();
};
