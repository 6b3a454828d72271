#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/hunt/hunt_counters.h"
#include "game/hunt/hunting_ammo.h"
#include "game/menu/main_script.h"
#include "game/menu/message_button.h"
#include "game/menu/scene_flow.h"
#include "game/menu/stage_select.h"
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
constexpr float kBreathWithin = 1.5f;    // degrees off when the breath is held
constexpr float kMaxFingerStep = 60;     // pixels per frame
constexpr float kAimGain = 0.35f;        // fraction of the error taken out per frame
// A bullet leaves at about 750 m/s (its push of 1500 over one 0.02 s step on 0.04 kg) and
// falls under gravity on its way: the bot holds over by the drop.
constexpr float kMuzzleSpeed = 750, kGravity = 9.81f;
constexpr double kAfterShot = 0.4, kAfterTap = 0.25, kAfterRestart = 2.0;
// A new screen is looked at for a moment before its first button is pressed, as a player would.
constexpr double kOnNewScreen = 0.5, kAfterPage = 0.3;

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

bool below(const platform::Transform& t, const platform::Transform& ancestor) {
    for (const platform::Transform* p = t.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

GameObject* rootOfZone(GameObject& hitObject) {
    auto* zone = hitObject.getComponent<AS_BulletHiter>();
    if (!zone) return nullptr;
    return zone->RootObject ? zone->RootObject.get() : &hitObject;
}

}  // namespace

AutoplayBot::AutoplayBot(platform::Engine& engine, platform::Input& input) : engine_(engine), input_(input) {}

void installAutoplay(platform::Engine& engine) {
    auto* input = engine.findSystem<platform::Input>();
    if (!input) input = &platform::installInput(engine);
    engine.addSystem(std::make_unique<AutoplayBot>(engine, *input));
}

void AutoplayBot::beginFrame() {
    if (!steps_.empty()) {
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        return;
    }
    if (engine_.activeSceneName() != scene_) {
        scene_ = engine_.activeSceneName();
        waitFor(kOnNewScreen);
        return;
    }
    if (engine_.time().unscaledTime < waitUntil_) return;
    if (closeAdCard()) return;
    if (!engine_.world().findComponent<Game>()) {
        onMenu();
        return;
    }
    if (Game::game_state == Game::kGameOver || Game::game_state == Game::kCleared) leaveEndedHunt();
    else if (Game::game_state == Game::kPlaying) play();
}

// An ad card over the game takes every input: it is closed by its close button once it shows one.
bool AutoplayBot::closeAdCard() {
    auto* ads = engine_.findSystem<platform::AdSystem>();
    if (!ads || !ads->cardUp()) return false;
    liftAimFinger();
    holdBreath(false);
    if (std::optional<platform::Rect> close = ads->closeButton()) {
        Vec2 centre = close->center();
        Vec2 at{centre.x, static_cast<float>(input_.screenHeight()) - centre.y};
        steps_.push_back([this, at] { input_.injectTouch(kTapFinger, TouchPhase::Began, at); });
        steps_.push_back([this, at] { input_.injectTouch(kTapFinger, TouchPhase::Ended, at); });
        waitFor(kAfterTap);
    }
    return true;
}

void AutoplayBot::waitFor(double seconds) { waitUntil_ = engine_.time().unscaledTime + seconds; }

// Mission: next stage after a clear (the main menu once the next control is hidden, at the
// last stage), the same stage after a loss; survival: again after a loss. At the turn's end,
// back to the main menu.
void AutoplayBot::leaveEndedHunt() {
    liftAimFinger();
    holdBreath(false);
    bool cleared = Game::game_state == Game::kCleared;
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

bool AutoplayBot::onMenu() {
    if (auto* menu = engine_.world().findComponent<Main_Script>()) {
        if (menu->state_main != Main_Script::kNormal) return tapButton("tono");
        huntsThisTurn_ = 0;
        bool tapped = turn_ == Turn::Campaign ? tapButton("tomissionmode") : tapSceneButton("survival_select");
        if (tapped) {
            turn_ = turn_ == Turn::Campaign ? Turn::Survival : Turn::Campaign;
            waitFor(kAfterRestart);
        }
        return true;
    }
    if (engine_.world().findComponent<stage_select_script>()) {
        chooseStage();
        return true;
    }
    if (engine_.world().findComponent<SurSelect>()) {
        chooseMap();
        return true;
    }
    return false;
}

// The last stage button on offer (the highest open stage): paged to its chapter, then pressed;
// the stage it starts is the button's own.
void AutoplayBot::chooseStage() {
    auto& select = *engine_.world().findComponent<stage_select_script>();
    GameObject* button = nullptr;
    for (const platform::ObjectRef& b : select.btn_stage)
        if (b && b->activeSelf()) button = b.get();
    if (!button) return;
    if (!button->activeInHierarchy()) {
        int page = -1;
        for (int c = 0; c < static_cast<int>(select.stageob.size()); ++c)
            if (select.stageob[c] && below(button->transform(), select.stageob[c]->transform())) page = c;
        if (page < 0) return;
        if (tapButton(page > select.chapter ? "btn_right" : "btn_left")) waitFor(kAfterPage);
        return;
    }
    if (tapVisual(button->getComponent<MessageButton>())) waitFor(kAfterRestart);
}

// This turn's map: its panel paged to, then its start button pressed; the next turn takes the next map.
void AutoplayBot::chooseMap() {
    auto& select = *engine_.world().findComponent<SurSelect>();
    if (select.MapOb.empty()) return;
    int map = survivalMap_ % static_cast<int>(select.MapOb.size());
    if (select.Number_Map != map) {
        if (tapButton(map > select.Number_Map ? "RightBtn" : "LeftBtn")) waitFor(kAfterPage);
        return;
    }
    if (tapButton("tosurvival", map)) {
        ++survivalMap_;
        waitFor(kAfterRestart);
    }
}

GameObject* AutoplayBot::pickTarget(Vec3 eye) const {
    auto nearest = [&](const std::vector<GameObject*>& candidates) -> GameObject* {
        GameObject* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (GameObject* o : candidates) {
            float d = platform::distance(o->transform().position(), eye);
            if (alive(*o) && d < bestDistance) best = o, bestDistance = d;
        }
        return best;
    };
    if (GameObject* monster = nearest(engine_.world().findAllWithTag("Enemy"))) return monster;
    std::vector<GameObject*> targets;
    for (auto* status : engine_.world().findComponents<::Status>()) targets.push_back(&status->gameObject());
    return nearest(targets);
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
    GameObject* target = pickTarget(eye.position());
    if (!target) {
        holdBreath(false);
        if (gun->Zooming && tapButton("Zoom")) waitUntil_ = engine_.time().unscaledTime + kAfterTap;
        return;
    }
    Sight s = sight(eye, *target);
    if (!gun->Zooming && s.off < kRaiseScopeWithin) {
        if (tapButton("Zoom")) waitUntil_ = engine_.time().unscaledTime + kAfterTap;
        return;
    }
    holdBreath(gun->Zooming && s.off < kBreathWithin);
    // On when the error is well inside a head: a tenth of a metre at the target's range.
    bool on = s.off < std::atan2(0.1f, s.range) * platform::kRad2Deg;
    bool ready = gun->state() == Gun::kReady && gun->chamber() > 0 && Game::ammo > 0;
    if (gun->Zooming && breathHeld_ && ready && on && lineClear(eye, *target, s.range)) {
        if (tapButton("Shoot")) waitUntil_ = engine_.time().unscaledTime + kAfterShot;
        return;
    }
    aim(s.error, look->sensitivityX);
}

// The look turns by drag x sensitivity x frame time, the second (vertical) read of a frame
// seeing half the drag of the first; the finger moves to take a share of the error out.
void AutoplayBot::aim(Vec2 error, float sensitivity) {
    float dt = engine_.time().deltaTime;
    if (sensitivity <= 0 || dt <= 0) return;
    Vec2 step{error.x * kAimGain / (sensitivity * dt * 4.0f / 3.0f), error.y * kAimGain / (sensitivity * dt * 2.0f / 3.0f)};
    step.x = std::clamp(step.x, -kMaxFingerStep, kMaxFingerStep);
    step.y = std::clamp(step.y, -kMaxFingerStep, kMaxFingerStep);  // input y is up: up looks up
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
    Vec2 centre = visual->placedRect().center();
    Vec2 at{centre.x, static_cast<float>(input_.screenHeight()) - centre.y};
    // One finger at a time: a second finger on the right half would move the look's drag point.
    liftAimFinger();
    steps_.push_back([this, at] { input_.injectTouch(kTapFinger, TouchPhase::Began, at); });
    steps_.push_back([this, at] { input_.injectTouch(kTapFinger, TouchPhase::Ended, at); });
    return true;
}
