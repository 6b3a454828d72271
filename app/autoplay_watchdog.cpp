/*
 * Compares the scene and hunt of the moment with the last snapshot that differed and, once
 * kStuckAfter unscaled seconds pass without a difference, describes the screen in the log. stuck()
 * is the one place that changes the watchdog's state: the snapshot, its time and whether the
 * report is out. The report functions leave that state alone and go from a summary line through
 * the clocks and the ad card to the object tree.
 */
#include "app/autoplay_watchdog.h"

#include <cstdio>

#include "game/hunt/hunt_counters.h"
#include "game/menu/loading.h"
#include "platform/ads/ads.h"

// snprintf cuts text that does not fit the 32 bytes, so a huge value loses its last digits instead
// of overrunning buf.
std::string fixedDecimals(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

namespace {

// One component as the report names it: its type, off when disabled, a loading screen's share done.
std::string describeComponent(const platform::Component& c) {
    std::string text = c.type().name;
    if (!c.enabled()) text += " (off)";
    // progress() is a share, so 0.25 reads "(25% waited)".
    if (const auto* timer = dynamic_cast<const LoadingTimer*>(&c))
        text += " (" + fixedDecimals(timer->progress() * 100, 0) + "% waited)";
    return text;
}

}  // namespace

bool AutoplayWatchdog::stuck() {
    const double clock = engine_.time().unscaledTime;
    Progress seen = now();
    // since_ starts at -1, so the first call takes a snapshot even if it equals the empty one. A
    // change seen at 12.0 s makes calls return false until 42.0 s, when the stillness has lasted
    // 30 s.
    if (since_ < 0 || !(seen == last_)) {
        last_ = std::move(seen);
        since_ = clock;
        reported_ = false;
        return false;
    }
    if (clock - since_ < kStuckAfter) return false;
    // One report for each standstill: later calls still return true but write nothing until a
    // change clears reported_.
    if (!reported_) report();
    reported_ = true;
    return true;
}

AutoplayWatchdog::Progress AutoplayWatchdog::now() const {
    Progress p;
    p.scene = engine_.activeSceneName();
    // The counters outlive their hunt: read only while a hunt is on screen.
    if (engine_.world().findComponent<Game>()) {
        // The flag tells a hunt whose counters are all zero from a scene without a hunt.
        p.hunt = true;
        const HuntCounters& c = Game::counters(engine_);
        p.state = c.game_state, p.kills = c.killed_mon, p.ammo = c.ammo, p.gold = c.gold;
    }
    return p;
}

void AutoplayWatchdog::report() const {
    platform::Log& log = engine_.log();
    log.write("autoplay: stuck: nothing the bot pressed changed the scene or the hunt for " +
              fixedDecimals(kStuckAfter, 0) + " s on '" + last_.scene + "'");
    reportClock();
    if (last_.hunt)
        log.write("autoplay: stuck: hunt state " + std::to_string(last_.state) + ", " + std::to_string(last_.kills) +
                  " kills, ammunition " + std::to_string(last_.ammo) + ", gold " + std::to_string(last_.gold));
    log.write("autoplay: stuck: the scene '" + last_.scene + "':");
    for (const platform::GameObject* root : engine_.world().roots()) reportObject(*root, 1);
}

void AutoplayWatchdog::reportClock() const {
    const platform::GameTime& t = engine_.time();
    // Each holder brings its own leading space, so both together read "held by the hunt and the ad
    // card".
    std::string holds;
    if (t.heldBy(platform::GameTime::kHunt)) holds += " the hunt";
    if (t.heldBy(platform::GameTime::kAdCard)) holds += holds.empty() ? " the ad card" : " and the ad card";
    engine_.log().write("autoplay: stuck: time scale " + fixedDecimals(t.timeScale(), 2) + " (asked " +
                        fixedDecimals(t.askedTimeScale(), 2) + "), held by" + (holds.empty() ? " nobody" : holds) +
                        "; this frame " + fixedDecimals(t.deltaTime, 4) + " s of game time, " +
                        fixedDecimals(t.unscaledDeltaTime, 4) + " s of real time");
    auto* ads = engine_.findSystem<platform::AdSystem>();
    // The card is dereferenced just below, so this return has to come first.
    if (!ads || !ads->cardUp()) return;
    const platform::AdCard& card = *ads->network().card();
    const char* format = card.format == platform::AdFormat::RewardedVideo ? "rewarded video" : "interstitial";
    engine_.log().write(std::string("autoplay: stuck: an ad card is up: ") + format + ", shown " +
                        fixedDecimals(card.shownFor, 1) + " s, closable after " + fixedDecimals(card.closableAfter, 1) +
                        " s" + (ads->closeButton() ? ", its close button showing" : ""));
}

void AutoplayWatchdog::reportObject(const platform::GameObject& object, int depth) const {
    // An object whose own flag is off counts as hidden even when its parent is hidden too.
    const char* shown = object.activeInHierarchy() ? "" : object.activeSelf() ? " (under a hidden parent)" : " (hidden)";
    // Two spaces for each level: a root at depth 1 gets two, its child four.
    std::string line = "autoplay:" + std::string(2 * depth, ' ') + object.name + shown;
    // Tagged objects are the ones rules look for (the player, monsters, pickups): where they are.
    if (object.tag != "Untagged") {
        const platform::Vec3 at = object.transform().position();
        line += " [" + object.tag + " at " + fixedDecimals(at.x, 1) + ", " + fixedDecimals(at.y, 1) + ", " +
                fixedDecimals(at.z, 1) + "]";
    }
    const char* between = ": ";
    for (const auto& c : object.components()) {
        line += between + describeComponent(*c);
        between = ", ";
    }
    engine_.log().write(line);
    // Children of hidden objects are listed as well, each after its parent's line.
    for (const platform::Transform* child : object.transform().children())
        reportObject(child->gameObject(), depth + 1);
}
