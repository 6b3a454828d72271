/*
 * Fills the end card from the hunt's counters and statistics, and draws its shots as a scatter of
 * sprites. Showing the form runs HuntResults::onEnable(), which writes the tallies, has ShotPlot
 * rebuild its points and axes, then settles the map's best. The plot keeps no list of what it
 * drew: its widgets are children of its own object, and clear() removes them before the next
 * drawing. PlayingOnly, also here, makes a panel's activity follow the hunt state.
 */
#include "game/hunt/hunt_results.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/hunt/hunt_counters.h"
#include "game/hunt/hunt_stats.h"
#include "game/hunt/playing_only.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"

namespace {

constexpr int kSurvival = 0;       // "mode" of a survival hunt
constexpr float kDistanceStep = 50;  // the plot's distance axis ends on a multiple of this

// Whole seconds, cut rather than rounded: 125.9 gives "2:05". A negative time reads "0:00".
std::string clock(double seconds) {
    int s = static_cast<int>(std::max(0.0, seconds));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

std::string metres(float m) { return std::to_string(static_cast<int>(std::lround(m))) + " m"; }

}  // namespace

std::string mapBestKey(int map) { return "max_score_" + std::to_string(map); }

// The order of the lines must match the card's captions: kills, gold, shots, hits, head shots,
// accuracy, longest kill, time. Two hits in three shots read "67%", and a hunt with no kill shows
// "-" for the longest.
std::string resultLines(const HuntStats& stats, int kills, int gold, double now) {
    const int shots = static_cast<int>(stats.shots.size());
    const int accuracy = static_cast<int>(std::lround(stats.accuracy() * 100));
    const float longest = stats.longestKill();
    return std::to_string(kills) + "\n" + std::to_string(gold) + "\n" + std::to_string(shots) + "\n" +
           std::to_string(stats.hits()) + "\n" + std::to_string(stats.headShots()) + "\n" + std::to_string(accuracy) +
           "%\n" + (longest > 0 ? metres(longest) : std::string("-")) + "\n" + clock(stats.seconds(now));
}

// --- the card ---

void HuntResults::describe(platform::TypeBuilder<HuntResults>& t) {
    t.field("values", &HuntResults::values).field("best", &HuntResults::best);
    t.field("newBest", &HuntResults::newBest).field("plot", &HuntResults::plot);
}

void HuntResults::onEnable() {
    const HuntStats& stats = HuntStats::of(engine());
    const HuntCounters& hunt = Game::counters(engine());
    const double now = engine().time().time;
    if (values) values->text = resultLines(stats, hunt.killed_mon, hunt.gold, now);
    if (ShotPlot* p = plot.get()) p->draw(stats, stats.seconds(now));
    showMapBest();
}

// A survival hunt is weighed against its map's best once, when its end is first shown; the
// card then says the best as it stood and whether this hunt beat it.
void HuntResults::showMapBest() {
    auto& prefs = engine().prefs();
    const bool survival = prefs.getInt("mode") == kSurvival;
    if (best) best->gameObject().setActive(survival);
    if (!survival) {
        if (newBest) newBest->setActive(false);
        return;
    }
    const std::string key = mapBestKey(prefs.getInt("SM"));
    const int kills = Game::counters(engine()).killed_mon;
    // The form can be shown more than once, but the comparison must happen once. With a best of 12
    // and 15 kills, the first showing stores 15; comparing again would find 15 against 15 and lose
    // the new best. Hence bestBefore_ and beaten_ are kept for later showings.
    if (!recorded_) {
        recorded_ = true;
        bestBefore_ = prefs.getInt(key);
        beaten_ = kills > bestBefore_;
        if (beaten_) prefs.setInt(key, kills);
    }
    if (best) best->text = "Map best: " + std::to_string(std::max(bestBefore_, kills));
    if (newBest) newBest->setActive(beaten_);
}

// --- the plot ---

void ShotPlot::describe(platform::TypeBuilder<ShotPlot>& t) {
    t.field("missColor", &ShotPlot::missColor).field("hitColor", &ShotPlot::hitColor);
    t.field("headColor", &ShotPlot::headColor).field("axisColor", &ShotPlot::axisColor);
    t.field("pointSize", &ShotPlot::pointSize).field("fontSize", &ShotPlot::fontSize);
}

// A farthest strike of 120 m is 2.4 steps, rounded up to 3, so the axis ends at 150; exactly 100
// stays 100. Shots that struck nothing hold -1 and never raise `far` above its starting 0, and the
// floor of one step keeps draw() from dividing by zero.
float ShotPlot::axisDistance(const HuntStats& stats) {
    float far = 0;
    for (const ShotRecord& s : stats.shots) far = std::max(far, s.distance);
    return std::max(kDistanceStep, std::ceil(far / kDistanceStep) * kDistanceStep);
}

void ShotPlot::draw(const HuntStats& stats, double seconds) {
    clear();
    const float metresTop = axisDistance(stats);
    // At least one second, so a hunt that ended at once still gives a usable divisor.
    const double span = std::max(seconds, 1.0);
    axes(span, metresTop);
    for (const ShotRecord& s : stats.shots) {
        const float x = static_cast<float>(std::clamp(s.time / span, 0.0, 1.0));
        // Anchors count downward from the top, hence the 1 minus: 75 m on a 150 m axis lands at
        // 0.5. A shot that struck nothing goes to 1, on the time axis, while one that struck
        // something other than a target stands at its distance in missColor.
        const float y = 1 - std::clamp(std::max(s.distance, 0.0f) / metresTop, 0.0f, 1.0f);
        const float size = s.head ? pointSize * 1.5f : pointSize;
        platform::GameObject* point = widget("Shot", {x, y}, {0.5f, 0.5f}, {size, size});
        // The head is tested first because a head shot is also marked as a hit.
        point->addComponent<platform::Sprite>()->color = s.head ? headColor : s.hit ? hitColor : missColor;
    }
}

void ShotPlot::axes(double seconds, float metresTop) {
    auto line = [&](const char* name, platform::Vec2 anchor, platform::Vec2 pivot, platform::Vec2 size) {
        widget(name, anchor, pivot, size)->addComponent<platform::Sprite>()->color = axisColor;
    };
    // A zero in the size asks widget() to stretch that side: the time axis runs the full width and
    // is 2 thick, the distance axis the full height.
    line("TimeAxis", {0, 1}, {0, 0.5f}, {0, 2});
    line("DistanceAxis", {0, 0}, {0.5f, 0}, {2, 0});
    auto text = [&](const char* name, platform::Vec2 anchor, platform::Vec2 pivot, std::string words, int align) {
        auto* label = widget(name, anchor, pivot, {160, fontSize * 1.4f})->addComponent<platform::Label>();
        label->text = std::move(words), label->fontSize = fontSize, label->alignment = align;
        label->color = axisColor;
    };
    text("TimeEnd", {1, 1}, {1, 0}, clock(seconds), 2);
    text("DistanceTop", {0, 0}, {1, 0}, metres(metresTop) + " ", 2);
}

// A widget of this plot: the time and distance axes stretch when `size` is 0 along them.
platform::GameObject* ShotPlot::widget(const std::string& name, platform::Vec2 anchor, platform::Vec2 pivot,
                                       platform::Vec2 size) {
    platform::GameObject* object = engine().createObject(name, &gameObject());
    auto* rect = object->addComponent<platform::UiRect>();
    rect->anchorMin = anchor, rect->anchorMax = anchor, rect->pivot = pivot, rect->size = size;
    if (size.x == 0) rect->anchorMax.x = 1;
    if (size.y == 0) rect->anchorMax.y = 1;
    rect->depth = 1;
    return object;
}

// Takes away every child of the plot's object, so anything else parented there goes with the old
// points.
void ShotPlot::clear() {
    for (platform::Transform* child : transform().children()) engine().remove(child->gameObject());
}

void PlayingOnly::onFrame() {
    const bool playing = Game::counters(engine()).game_state == Game::kPlaying;
    // Calls setActive() only when the state differs, not on every frame.
    if (panel && panel->activeSelf() != playing) panel->setActive(playing);
}
