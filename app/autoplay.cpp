#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/hunt/hunt_counters.h"
#include "game/hunt/hunting_ammo.h"
#include "game/menu/message_button.h"
#include "game/menu/scene_flow.h"
#include "game/pace.h"
#include "game/quarry/pickups.h"
#include "game/quarry/status.h"
#include "game/weapon/as_bullet.h"
#include "game/weapon/as_bullet_hiter.h"
#include "game/weapon/gun.h"
#include "game/weapon/mouse_looking.h"
#include "platform/ads/ads.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

using platform::GameObject;
using platform::TouchPhase;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kRaiseScopeWithin = 4;   // degrees off the target when the scope goes up
constexpr float kSettledRecoil = 0.05f;  // degrees of kick left when the view counts as settled
constexpr float kBreathWithin = 1.5f;    // degrees off when the breath is held
constexpr float kMaxFingerStep = 60;     // pixels per frame of 1/60 s
constexpr float kAimGain = 0.35f;        // fraction of the error taken out per frame of 1/60 s
// A bullet leaves at about 750 m/s (its push of 1500 over one 0.02 s step on 0.04 kg) and
// falls under gravity on its way: the bot holds over by the drop.
constexpr float kMuzzleSpeed = 750, kGravity = 9.81f;
constexpr double kReadCard = 1.5;  // seconds an ended hunt's results card is read before its exit

float wrapDegrees(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

bool alive(const GameObject& o) {
    auto* status = o.getComponent<::Status>();
    return status && status->hp >= 1 && !o.isBeingRemoved() && o.activeInHierarchy();
}

// Where to put the crosshair: the head (twice the damage) when the target has one, else the body.
Vec3 aimPoint(GameObject& target) {
    for (auto* zone : target.getComponentsInChildren<Hit_Head>()) return zone->transform().position();
    for (auto* zone : target.getComponentsInChildren<Hit_Body>()) return zone->transform().position();
    return target.transform().position() + Vec3{0, 1, 0};
}

GameObject* rootOfZone(GameObject& hitObject) {
    auto* zone = hitObject.getComponent<AS_BulletHiter>();
    if (!zone) return nullptr;
    return zone->RootObject ? zone->RootObject.get() : &hitObject;
}

}  // namespace

AutoplayBot::AutoplayBot(platform::Engine& engine, platform::Input& input, AutoplayOptions options)
    : engine_(engine), input_(input), options_(options), watchdog_(engine) {}

void installAutoplay(platform::Engine& engine, AutoplayOptions options) {
    auto* input = engine.findSystem<platform::Input>();
    if (!input) input = &platform::installInput(engine);
    engine.addSystem(std::make_unique<AutoplayBot>(engine, *input, options));
}

void AutoplayBot::beginFrame() {
    if (finished_) return;
    if (countHunt() || watchdog_.stuck()) return finish();
    if (!steps_.empty()) {
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        return;
    }
    if (engine_.activeSceneName() != scene_) {
        scene_ = engine_.activeSceneName();
        screen_ = {};
        waitFor(kOnNewScreen);
        return;
    }
    if (engine_.time().unscaledTime < waitUntil_) return;
    if (closeAdCard()) return;
    if (!engine_.world().findComponent<Game>()) {
        onMenu();
        return;
    }
    if (counters().game_state == Game::kGameOver || counters().game_state == Game::kCleared) leaveEndedHunt();
    else if (counters().game_state == Game::kPaused) leavePause();
    else if (counters().game_state == Game::kPlaying) cardRead_ = false, play();
}

// An ad card over the game takes every input: it is closed by its close button once it shows
// one. A rewarded video plays to its end in even rounds and is closed early in odd ones.
bool AutoplayBot::closeAdCard() {
    auto* ads = engine_.findSystem<platform::AdSystem>();
    if (!ads || !ads->cardUp()) return false;
    liftAimFinger();
    holdBreath(false);
    const platform::AdCard& card = *ads->network().card();
    const bool video = card.format == platform::AdFormat::RewardedVideo;
    if (video && (round_.number % 2 == 0 ? !card.completed : card.shownFor < kCloseVideoAfter)) return true;
    if (std::optional<platform::Rect> close = ads->closeButton()) {
        tapAt(close->center());
        if (video) round_.videoSeen = true;
        waitFor(kAfterTap);
    }
    return true;
}

void AutoplayBot::waitFor(double seconds) { waitUntil_ = engine_.time().unscaledTime + seconds; }

// Survival never clears: with its kills made, the first hunt of the turn is left from the pause
// form, and in the second the rifle is lowered for the monsters to reach the line (the game
// over), for at most kHoldFire before that one is left as well.
void AutoplayBot::endSurvival() {
    const std::string kills = "the survival hunt has its " + std::to_string(kSurvivalKills) + " kills";
    if (huntsThisTurn_ + 1 < kSurvivalHuntsPerTurn) return giveUp(kills);
    const double now = engine_.time().unscaledTime;
    if (hunt_.holdingSince < 0) hunt_.holdingSince = now;
    if (now - hunt_.holdingSince > kHoldFire)
        return giveUp(kills + " and no monster reached the line in " + std::to_string(static_cast<int>(kHoldFire)) +
                      " s");
    holdBreath(false);
    liftAimFinger();
    walk({});
}

// Seconds of the unscaled clock since the hunt's kills or ammunition last changed.
double AutoplayBot::noShotFor() {
    const HuntCounters& c = counters();
    const double now = engine_.time().unscaledTime;
    if (hunt_.shotSince < 0 || c.killed_mon != hunt_.kills || c.ammo != hunt_.ammo) {
        hunt_.shotSince = now;
        hunt_.kills = c.killed_mon;
        hunt_.ammo = c.ammo;
    }
    return now - hunt_.shotSince;
}

// Pauses the hunt to leave it (logged with `why`): the pause form's exits take it from there.
void AutoplayBot::giveUp(const std::string& why) {
    walk({});
    holdBreath(false);
    if (!tapButton("pause")) return;
    engine_.log().write("autoplay: " + why + "; the hunt is left through the pause form");
    hunt_.leaving = true;
    waitFor(kAfterTap);
}

// Paused by the bot to leave: this mode again, or the menu at the turn's end (a spent hunt of
// the turn either way); paused by anything else: back to play.
void AutoplayBot::leavePause() {
    walk({});
    if (!hunt_.leaving) {
        if (tapButton("resume")) waitFor(kAfterTap);
        return;
    }
    const bool turnOver = hunt_.mission || huntsThisTurn_ + 1 >= kSurvivalHuntsPerTurn;
    if (!tapButton(turnOver ? "main_scene" : "restart_scene")) return;
    hunt_.leaving = false;
    ++huntsThisTurn_;
    waitFor(kAfterRestart);
}

// Mission: next stage after a clear (the main menu once the next control is hidden, at the
// last stage), the same stage after a loss; survival: again after a loss. At the turn's end,
// back to the main menu.
void AutoplayBot::leaveEndedHunt() {
    liftAimFinger();
    holdBreath(false);
    walk({});
    if (!cardRead_) {
        cardRead_ = true;
        waitFor(kReadCard);
        return;
    }
    bool cleared = counters().game_state == Game::kCleared;
    bool mission = engine_.world().findComponent<hunting_ammo>() != nullptr;
    bool turnOver = huntsThisTurn_ + 1 >= (mission ? kMissionHuntsPerTurn : kSurvivalHuntsPerTurn);
    bool tapped = false;
    if (turnOver) tapped = tapButton(cleared ? "main_hunting" : "main_scene");
    else if (cleared) tapped = tapButton("next_hunting") || tapButton("main_hunting");
    else tapped = tapButton("restart_scene");
    if (!tapped) return;
    ++huntsThisTurn_;
    waitFor(kAfterRestart);
}

// The nearest living monster the eye can see (the nearest living target of any kind when no
// monster is out), or the nearest one when none can be seen: one behind a hill is no shot.
GameObject* AutoplayBot::pickTarget(Vec3 eye) const {
    auto best = [&](std::vector<GameObject*> candidates) -> GameObject* {
        std::erase_if(candidates, [](GameObject* o) { return !alive(*o); });
        auto far = [&](GameObject* o) { return platform::distance(o->transform().position(), eye); };
        std::sort(candidates.begin(), candidates.end(), [&](GameObject* a, GameObject* b) { return far(a) < far(b); });
        const std::size_t looks = std::min<std::size_t>(candidates.size(), kSightChecks);
        for (std::size_t i = 0; i < looks; ++i)
            if (inSight(eye, *candidates[i])) return candidates[i];
        return candidates.empty() ? nullptr : candidates.front();
    };
    if (GameObject* monster = best(engine_.world().findAllWithTag("Enemy"))) return monster;
    std::vector<GameObject*> targets;
    for (auto* status : engine_.world().findComponents<::Status>()) targets.push_back(&status->gameObject());
    return best(std::move(targets));
}

// Whether a bullet from the eye toward the target's aim point meets nothing else first.
bool AutoplayBot::inSight(Vec3 eye, GameObject& target) const {
    auto* physics = engine_.findSystem<platform::PhysicsWorld>();
    if (!physics) return true;
    const Vec3 to = aimPoint(target) - eye;
    const float range = to.length();
    if (range <= 0) return true;
    auto hit = physics->raycast(eye, to / range, range, AS_Bullet::ignoreWalkThru);
    GameObject* struck = hit && hit->object ? rootOfZone(*hit->object.get()) : nullptr;
    return !hit || struck == &target || hit->distance > range - 2;
}

// How fast the target moves, from where it stood a frame ago (zero for a new target).
Vec3 AutoplayBot::leadFor(GameObject& target) {
    Vec3 here = target.transform().position();
    float dt = engine_.time().deltaTime;
    Vec3 velocity = lastTarget_.get() == &target && dt > 0 ? (here - lastPosition_) / dt : Vec3{};
    lastTarget_ = target.ref();
    lastPosition_ = here;
    return velocity;
}

// Degrees the view is off the point a shot at `target` must leave toward (held over for the
// drop, led for its walk), and how far that point is.
AutoplayBot::Sight AutoplayBot::sight(const platform::Transform& eye, GameObject& target) {
    Vec3 point = aimPoint(target);
    float flight = platform::distance(point, eye.position()) / kMuzzleSpeed;
    point.y += 0.5f * kGravity * flight * flight;
    point = point + leadFor(target) * flight;
    Vec3 want = (point - eye.position()).normalized();
    Vec3 ahead = eye.forward();
    float yaw = wrapDegrees((std::atan2(want.x, want.z) - std::atan2(ahead.x, ahead.z)) * platform::kRad2Deg);
    float pitch = (std::asin(std::clamp(want.y, -1.0f, 1.0f)) - std::asin(std::clamp(ahead.y, -1.0f, 1.0f))) *
                  platform::kRad2Deg;
    return {{yaw, pitch}, std::hypot(yaw, pitch), platform::distance(point, eye.position())};
}

// Whether a bullet along the crosshair would meet nothing before `target` (it sees the layers a bullet sees).
bool AutoplayBot::lineClear(const platform::Transform& eye, GameObject& target, float range) const {
    auto* physics = engine_.findSystem<platform::PhysicsWorld>();
    if (!physics) return true;
    auto hit = physics->raycast(eye.position() + eye.forward() * 0.5f, eye.forward(), platform::kInfiniteDistance,
                                AS_Bullet::ignoreWalkThru);
    GameObject* struck = hit && hit->object ? rootOfZone(*hit->object.get()) : nullptr;
    return struck == &target || !hit || hit->distance > range - 2;
}

void AutoplayBot::play() {
    GameObject* player = engine_.world().find("Player");
    GameObject* eyeObject = engine_.world().findWithTag("MainCamera");
    auto* look = player ? player->getComponent<MouseLooking>() : nullptr;
    auto* gun = player ? player->getComponentInChildren<Gun>() : nullptr;
    if (!eyeObject || !look || !gun) return;
    platform::Transform& eye = eyeObject->transform();
    if (!hunt_.homeKnown) hunt_.home = player->transform().position(), hunt_.homeKnown = true;
    if (hunt_.survival && counters().killed_mon >= kSurvivalKills) return endSurvival();
    if (counters().ammo <= 0) return fetchAmmo(*player, *gun);
    hunt_.fetchingSince = -1;
    // Back to where the hunt started once the ammunition is fetched: the firing position is
    // where the view is clear of the platform's posts.
    walkTo(player->transform(), hunt_.home);
    GameObject* target = pickTarget(eye.position());
    if (target && noShotFor() > kNoShotFor)
        return giveUp("no shot came in " + std::to_string(static_cast<int>(kNoShotFor)) + " s");
    if (!target) {
        holdBreath(false);
        if (gun->Zooming && tapButton("Zoom")) waitUntil_ = engine_.time().unscaledTime + kAfterTap;
        return;
    }
    // A shot's kick settles back by itself: a player lets it, rather than dragging against it
    // and finding the view below the target once it has settled.
    if (look->recoil() > kSettledRecoil) return;
    Sight s = sight(eye, *target);
    if (!gun->Zooming && s.off < kRaiseScopeWithin) {
        if (tapButton("Zoom")) waitUntil_ = engine_.time().unscaledTime + kAfterTap;
        return;
    }
    holdBreath(gun->Zooming && s.off < kBreathWithin);
    // On when the error is well inside a head: a tenth of a metre at the target's range.
    bool on = s.off < std::atan2(0.1f, s.range) * platform::kRad2Deg;
    bool ready = gun->state() == Gun::kReady && gun->chamber() > 0 && Game::counters(engine_).ammo > 0;
    if (gun->Zooming && breathHeld_ && ready && on && lineClear(eye, *target, s.range)) {
        if (tapButton("Shoot")) waitUntil_ = engine_.time().unscaledTime + kAfterShot;
        return;
    }
    aim(s.error, look->sensitivityX);
}

// In a steady drag the look turns by 4/3 of the finger's step horizontally and 2/3 of it
// vertically, times the sensitivity and a 1/60 s frame's game time, at any frame rate; the
// finger moves to take a share of the error out, at the pace it takes at 60 frames a second.
void AutoplayBot::aim(Vec2 error, float sensitivity) {
    const platform::GameTime& clock = engine_.time();
    float turn = pace::gameFrame(clock);
    if (sensitivity <= 0 || turn <= 0) return;
    float gain = pace::share(kAimGain, clock.unscaledDeltaTime);
    float most = kMaxFingerStep * pace::frames(clock.unscaledDeltaTime);
    Vec2 step{error.x * gain / (sensitivity * turn * 4.0f / 3.0f), error.y * gain / (sensitivity * turn * 2.0f / 3.0f)};
    step.x = std::clamp(step.x, -most, most);
    step.y = std::clamp(step.y, -most, most);  // input y is up: up looks up
    auto w = static_cast<float>(input_.screenWidth()), h = static_cast<float>(input_.screenHeight());
    Vec2 anchor{w * 0.75f, h * 0.5f};
    if (!aimDown_) {
        aimDown_ = true;
        aimAt_ = anchor;
        input_.injectTouch(kAimFinger, TouchPhase::Began, aimAt_);
        return;
    }
    aimAt_ = aimAt_ + step;
    bool farOut = std::fabs(aimAt_.x - anchor.x) > w / 6 || std::fabs(aimAt_.y - anchor.y) > h / 3;
    input_.injectTouch(kAimFinger, farOut ? TouchPhase::Ended : TouchPhase::Moved, aimAt_);
    if (farOut) aimDown_ = false;  // down again at the centre next frame, as a thumb would
}

void AutoplayBot::liftAimFinger() {
    if (!aimDown_) return;
    input_.injectTouch(kAimFinger, TouchPhase::Ended, aimAt_);
    aimDown_ = false;
}

// Out of ammunition: the scope down, it walks to the nearest pickup (they drop beside the
// firing position) until the player's touch takes it, jumping for one that lies higher than
// the player stands; with none out yet it waits for the next. A player who cannot reach one
// in kFetchFor gives the hunt up through the pause form.
void AutoplayBot::fetchAmmo(GameObject& player, Gun& gun) {
    holdBreath(false);
    liftAimFinger();
    // Where no pickup ever drops there is nothing to fetch: the hunt goes on to the line.
    if (!engine_.world().findComponent<Item_Maker>()) return walk({});
    const double now = engine_.time().unscaledTime;
    if (hunt_.fetchingSince < 0) hunt_.fetchingSince = now;
    if (now - hunt_.fetchingSince > kFetchFor)
        return giveUp("no ammunition was reached in " + std::to_string(static_cast<int>(kFetchFor)) + " s");
    if (gun.Zooming) {
        walk({});
        if (tapButton("Zoom")) waitFor(kAfterTap);
        return;
    }
    GameObject* pickup = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (GameObject* box : engine_.world().findAllWithTag("item_bullet")) {
        float d = platform::distance(box->transform().position(), player.transform().position());
        if (!box->isBeingRemoved() && box->activeInHierarchy() && d < nearest) pickup = box, nearest = d;
    }
    if (!pickup) return walk({});
    walkTo(player.transform(), pickup->transform().position());
    if (pickup->transform().position().y > player.transform().position().y && tapButton("Jump")) waitFor(kAfterTap);
}

// The walk goes by the player's heading, as the walking controls read it.
void AutoplayBot::walkTo(const platform::Transform& body, Vec3 place) {
    Vec3 to = place - body.position();
    Vec3 ahead = body.forward(), right = body.right();
    walk({to.x * right.x + to.z * right.z, to.x * ahead.x + to.z * ahead.z});
}

// Holds the walking keys for a way on the ground (metres right and ahead of the view); a
// way shorter than a step in either direction lets that key go.
void AutoplayBot::walk(Vec2 way) {
    constexpr float kStep = 0.2f;
    const std::pair<platform::Key, bool> keys[] = {{platform::Key::W, way.y > kStep},
                                                   {platform::Key::S, way.y < -kStep},
                                                   {platform::Key::D, way.x > kStep},
                                                   {platform::Key::A, way.x < -kStep}};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        const unsigned bit = 1u << i;
        if (keys[i].second == ((walkKeys_ & bit) != 0)) continue;
        input_.injectKey(keys[i].first, keys[i].second);
        walkKeys_ ^= bit;
    }
}

void AutoplayBot::holdBreath(bool hold) {
    if (hold == breathHeld_) return;
    input_.injectKey(platform::Key::LeftShift, hold);
    breathHeld_ = hold;
}

bool AutoplayBot::tapButton(const std::string& method, std::optional<int> num) {
    MessageButton* button = nullptr;
    for (auto* b : engine_.world().findComponents<MessageButton>()) {
        if (b->functionName != method || !b->isActiveAndEnabled()) continue;
        auto* withNum = dynamic_cast<UIButtonMessageInt*>(b);
        if (num && (!withNum || withNum->num != *num)) continue;
        button = b;
    }
    return tapVisual(button);
}

bool AutoplayBot::tapSceneButton(const std::string& scene) {
    SceneTo* button = nullptr;
    for (auto* b : engine_.world().findComponents<SceneTo>())
        if (b->NEXTSCENENAME == scene && b->isActiveAndEnabled()) button = b;
    return tapVisual(button);
}

bool AutoplayBot::tapVisual(platform::Component* button) {
    auto* visual = button ? button->getComponent<platform::UiVisual>() : nullptr;
    if (!visual) return false;
    if (auto* ui = engine_.findSystem<platform::UiSystem>()) ui->refresh();
    tapAt(visual->placedRect().center());
    return true;
}

// A press and a release on the next two frames at a point of the screen (top-left origin).
void AutoplayBot::tapAt(Vec2 screenTopLeft) {
    Vec2 at{screenTopLeft.x, static_cast<float>(input_.screenHeight()) - screenTopLeft.y};
    // One finger at a time: a second finger on the right half would move the look's drag point.
    liftAimFinger();
    steps_.push_back([this, at] { input_.injectTouch(kTapFinger, TouchPhase::Began, at); });
    steps_.push_back([this, at] { input_.injectTouch(kTapFinger, TouchPhase::Ended, at); });
}
