/*
 * Polls the serial of the hunt's last hit each frame and, when it changes, shows the markers and
 * pops that fit that shot. The same frame then ages them on the unscaled clock, raising the pops
 * and hiding each widget when its time is up.
 */
#include "game/hunt/hit_feedback.h"

#include <string>

#include "game/hunt/hunt_stats.h"
#include "platform/audio/audio.h"
#include "platform/ui/ui.h"

namespace {

// Acts only on a change, since fade() asks for the same hidden state on every frame between hits.
void setShown(const platform::ObjectRef& object, bool shown) {
    if (object && object->activeSelf() != shown) object->setActive(shown);
}

platform::UiRect* rectOf(const platform::ObjectRef& object) {
    return object ? object->getComponent<platform::UiRect>() : nullptr;
}

}  // namespace

void HitFeedback::describe(platform::TypeBuilder<HitFeedback>& t) {
    t.field("bodyMarker", &HitFeedback::bodyMarker).field("headMarker", &HitFeedback::headMarker);
    t.field("goldPop", &HitFeedback::goldPop).field("headshotPop", &HitFeedback::headshotPop);
    t.field("sfx_kill", &HitFeedback::sfx_kill).field("markerTime", &HitFeedback::markerTime);
    t.field("popTime", &HitFeedback::popTime).field("popRise", &HitFeedback::popRise);
}

void HitFeedback::onStart() {
    // Starting from the current serial keeps a hit recorded before this component started from
    // being shown as new.
    seen_ = HuntStats::of(engine()).lastHit.serial;
    if (goldPop) {
        if (auto* r = goldPop->getComponent<platform::UiRect>()) goldHome_ = r->position;
    }
    if (auto* r = rectOf(headshotPop)) headHome_ = r->position;
    for (const auto* o : {&bodyMarker, &headMarker, &headshotPop}) setShown(*o, false);
    if (goldPop) goldPop->gameObject().setActive(false);
}

// On the real clock: a hit in slow motion or just before the end stays as long as any other,
// and at any frame rate.
void HitFeedback::onFrame() {
    const HitNotice& notice = HuntStats::of(engine()).lastHit;
    // Only the latest notice is kept, so of two hits between frames just the second is shown.
    if (notice.serial != seen_) {
        seen_ = notice.serial;
        show(notice.shot);
    }
    // Runs after show(), so a pop restarted halfway up is back at its home place in the same
    // frame.
    fade(engine().time().unscaledTime);
}

void HitFeedback::show(int shot) {
    const auto& shots = HuntStats::of(engine()).shots;
    // A notice without a matching record is dropped, and whatever is on screen keeps its old
    // timing.
    if (shot < 0 || shot >= static_cast<int>(shots.size())) return;
    const ShotRecord& s = shots[static_cast<std::size_t>(shot)];
    shownAt_ = engine().time().unscaledTime;
    setShown(headMarker, s.head);
    setShown(bodyMarker, !s.head);
    setShown(headshotPop, s.head);
    if (goldPop) {
        goldPop->text = "+" + std::to_string(s.gold) + " gold";
        // Also hides the pop of an earlier kill when the new hit did not kill or brought no gold.
        goldPop->gameObject().setActive(s.kill && s.gold > 0);
    }
    if (s.kill)
        if (auto* source = getComponent<platform::AudioSource>()) source->playOneShot(sfx_kill);
}

void HitFeedback::fade(double now) {
    // shownAt_ starts at -1e9, so before the first hit the age is huge and everything stays
    // hidden.
    const double age = now - shownAt_;
    if (age >= markerTime) setShown(bodyMarker, false), setShown(headMarker, false);
    if (age >= popTime) {
        setShown(headshotPop, false);
        if (goldPop) goldPop->gameObject().setActive(false);
        return;
    }
    placePops(age);
}

void HitFeedback::placePops(double age) {
    // Measured from the home place each time, so the rise does not build up: at 0.55 s of 1.1 a
    // pop stands 18 of its 36 pixels up. fade() returns earlier once age reaches popTime, which
    // also keeps a popTime of 0 from being divided by.
    const float rise = popRise * static_cast<float>(age / popTime);
    if (goldPop)
        if (auto* r = goldPop->getComponent<platform::UiRect>()) r->position = {goldHome_.x, goldHome_.y - rise};
    if (auto* r = rectOf(headshotPop)) r->position = {headHome_.x, headHome_.y - rise};
}
