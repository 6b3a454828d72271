/*
 * Runs the rifle from messages and a per-frame step. Shoot, Zoom and ZoomDelta arrive between
 * frames and change the state; onFrame then advances the bolt, hands sensitivity and sway to the
 * look on the parent object, eases the camera's field of view and switches the hip models.
 * Ammunition lives in the hunt's shared counters, while the chamber and the bolt state are the
 * rifle's own. onStart has to come first, since it takes the cool-down, the zoom figure and the
 * resting field of view that the later steps work from.
 */
#include "game/weapon/gun.h"

#include <algorithm>

#include "game/hunt/hunt_counters.h"
#include "game/hunt/hunt_stats.h"
#include "game/pace.h"
#include "game/weapon/as_bullet.h"
#include "game/weapon/mouse_looking.h"
#include "platform/gui/gui.h"
#include "platform/render/render.h"

using platform::Camera;
using platform::Engine;

namespace {
constexpr float kZoomSteps = 10;  // a tenth of the way to the zoom's field of view, each tuning frame
}  // namespace

void Gun::describe(platform::TypeBuilder<Gun>& t) {
    t.field("Bullets", &Gun::Bullets).field("NormalCamera", &Gun::NormalCamera).field("FireRate", &Gun::FireRate);
    t.field("IndexZoom", &Gun::IndexZoom).field("BoltTime", &Gun::BoltTime);
    t.field("CrosshairImg", &Gun::CrosshairImg).field("CrosshairZoom", &Gun::CrosshairZoom);
    t.field("SoundGunFire", &Gun::SoundGunFire).field("SoundBoltEnd", &Gun::SoundBoltEnd);
    t.field("SoundBoltStart", &Gun::SoundBoltStart).field("sfx_bulleterror", &Gun::sfx_bulleterror);
    t.field("MouseSensitive", &Gun::MouseSensitive).field("Zooming", &Gun::Zooming).field("SemiAuto", &Gun::SemiAuto);
    t.field("gunani", &Gun::gunani).field("fx_gunfire", &Gun::fx_gunfire).field("pos_gunfire", &Gun::pos_gunfire);
    t.field("HipView", &Gun::HipView);
    // DesktopControls sends these by string, so a renamed message still compiles but no longer
    // reaches the rifle.
    t.message("Shoot", &Gun::Shoot).message("Zoom", &Gun::Zoom).message("ZoomDelta", &Gun::ZoomDelta);
    t.message("receivesensity", &Gun::receivesensity);
}

Camera* Gun::camera() const { return NormalCamera ? NormalCamera->getComponent<Camera>() : nullptr; }

// Looks one level up only: the rifle must be a direct child of the object that carries
// MouseLooking, or recoil, sensitivity and sway are skipped.
MouseLooking* Gun::look() const {
    platform::Transform* parent = transform().parent();
    return parent ? parent->gameObject().getComponent<MouseLooking>() : nullptr;
}

void Gun::onStart() {
    // The hunt's figures are copied once, so a later change to the counters does not reach this
    // rifle.
    cooldownLength = Game::counters(engine()).cooldowntime;
    ZoomFOVLists.fill(Game::counters(engine()).zoom);
    if (Camera* cam = camera()) fovTemp = cam->fieldOfView;
    Zooming = false;
    audiosource = getComponent<platform::AudioSource>();
}

void Gun::play(platform::AudioClipRef& clip) {
    if (audiosource && !clip.empty()) audiosource->playOneShot(clip);
}

// Zero counts as a step down. At either end of the list the call does nothing.
void Gun::ZoomDelta(int plus) {
    int last = static_cast<int>(ZoomFOVLists.size()) - 1;
    if (plus >= 1 && IndexZoom < last) ++IndexZoom;
    else if (plus <= 0 && IndexZoom > 0) --IndexZoom;
}

void Gun::Shoot() {
    double now = engine().time().time;
    if (now <= timefire + FireRate) return;
    if (Game::counters(engine()).ammo <= 0) {
        // The magazine is empty: every press clicks, and the hunt goes on.
        if (audiosource) audiosource->playOneShot(sfx_bulleterror);
        return;
    }
    // The chamber test matters between the end of cooling and the next frame: the state is already
    // ready, but the spent round has not been cycled out.
    if (gunState != kReady || ammoin <= 0) return;
    startRoutine(muzzle());
    Game::counters(engine()).ammo -= 1;
    if (MouseLooking* l = look()) l->Stun(10);
    play(SoundGunFire);
    fireBullet();
    if (auto* anim = getComponent<platform::Animation>()) {
        anim->stop();
        anim->play("Shoot");
    }
    timefire = now;
    cooldownStart = now;
    // A semi-automatic rifle stays ready with its chamber loaded, so FireRate alone spaces its
    // shots.
    if (!SemiAuto) {
        gunState = kCooling;
        ammoin -= 1;
    }
}

void Gun::fireBullet() {
    Camera* cam = camera();
    if (Bullets.empty() || !cam) return;
    platform::Vec3 at = cam->screenToWorldPoint({0, 0, cam->nearClip});
    platform::GameObject* bullet = engine().instantiate(Bullets, at, cam->transform().rotation());
    // The shot is entered in the hunt's statistics only when the copy carries an AS_Bullet, which
    // keeps the returned record for its flight.
    if (auto* flight = bullet ? bullet->getComponent<AS_Bullet>() : nullptr)
        flight->shot = HuntStats::of(engine()).fired(engine().time().time, at);
}

platform::Routine Gun::muzzle() {
    if (!fx_gunfire.empty() && pos_gunfire && !Zooming)
        engine().instantiate(fx_gunfire, pos_gunfire->transform().position(), transform().rotation());
    if (gunani) gunani->setBool("gunshot", true);
    co_await platform::waitSeconds(0.25);
    if (gunani) gunani->setBool("gunshot", false);
}

// One transition at most per call, on the game clock. With a cool-down of 1 s and a BoltTime of 2
// s, a shot at 10 s cools until 11, starts the bolt on the following frame and is ready again at
// 13.
void Gun::stateStep(double now) {
    auto* anim = getComponent<platform::Animation>();
    if (gunState == kBolt) {
        if (now < bolttime + BoltTime) return;
        gunState = kReady;
        ammoin = 1;
        if (anim) anim->crossFade("Idle");
        play(SoundBoltEnd);
    } else if (gunState == kCooling) {
        if (now < cooldownStart + cooldownLength) return;
        gunState = kReady;
        // The bolt's time counts from here, not from the frame that starts its clip.
        bolttime = now;
    } else if (ammoin <= 0) {
        if (anim) anim->crossFade("Bolt");
        gunState = kBolt;
        play(SoundBoltStart);
    }
}

void Gun::lookStep() {
    MouseLooking* l = look();
    if (!l) return;
    l->sensitivityX = Zooming ? MouseSensitiveZoom : MouseSensitive;
    l->Noise = Zooming;
}

void Gun::fovStep() {
    Camera* cam = camera();
    if (!cam) return;
    // One tenth of the way each tuning frame, on the unscaled clock: the scope comes up at the
    // same pace at any frame rate, and goes on coming up in a pause and in slow motion.
    float seconds = engine().time().unscaledDeltaTime;
    if (Zooming) {
        float z = ZoomFOVLists[static_cast<std::size_t>(std::clamp(IndexZoom, 0, 3))];
        // The look slows as the view narrows: a field of view of 20 with MouseSensitive 3 gives 20
        // * 0.048 = 0.96. lookStep has already run this frame, so the figure reaches the look on
        // the next one.
        MouseSensitiveZoom = z * (MouseSensitive * 0.16f / 10);
        cam->fieldOfView = pace::approach(cam->fieldOfView, z, kZoomSteps, seconds);
    } else {
        cam->fieldOfView = pace::approach(cam->fieldOfView, fovTemp, kZoomSteps, seconds);
    }
}

void Gun::hipViewStep() {
    const int shown = Zooming ? 0 : 1;
    // Renderers are touched only when the scope goes up or down; the initial -1 matches neither
    // value, so the first call always applies.
    if (!HipView || shown == hipShown_) return;
    hipShown_ = shown;
    for (auto* r : HipView->getComponentsInChildren<platform::RendererComponent>(true)) r->setEnabled(shown == 1);
}

void Gun::onFrame() {
    stateStep(engine().time().time);
    lookStep();
    fovStep();
    hipViewStep();
    // Slow motion slows the rifle's sounds, but never below half pitch.
    if (audiosource) audiosource->pitch = std::max(engine().time().timeScale(), 0.5f);
}

void Gun::onGui() {
    Camera* cam = camera();
    auto* gui = engine().findSystem<platform::GuiOverlay>();
    if (Game::counters(engine()).game_state != Game::kPlaying || !cam || !cam->isActiveAndEnabled() || !gui) return;
    if (!Zooming) {
        if (!CrosshairImg.empty()) drawCentredCrosshair(engine(), CrosshairImg);
        return;
    }
    if (CrosshairZoom.empty()) return;
    platform::Vec2 screen = gui->screenSize();
    // A centred square larger than the screen: at 1920 by 1080 it is 1944 wide, reaching 12 pixels
    // past each side and 432 past top and bottom.
    float s = 1.8f * screen.y;
    gui->drawBackdrop({screen.x / 2 - s / 2, screen.y / 2 - s / 2, s, s}, CrosshairZoom);  // the HUD stays above it
}

void drawCentredCrosshair(Engine& engine, const std::string& texture) {
    auto* gui = engine.findSystem<platform::GuiOverlay>();
    auto* renderer = engine.findSystem<platform::Renderer>();
    // The texture is fetched here only for its size; without it nothing is drawn.
    std::shared_ptr<platform::Texture> image = renderer ? renderer->texture(texture) : nullptr;
    if (!gui || !image) return;
    platform::Vec2 screen = gui->screenSize();
    auto w = static_cast<float>(image->width()), h = static_cast<float>(image->height());
    gui->setColor({1, 1, 1, 0.8f});
    gui->drawBackdrop({screen.x / 2 - w / 2, screen.y / 2 - h / 2, w, h}, texture);
    // Puts the colour back so the crosshair's transparency does not carry over to later drawing.
    gui->setColor(platform::Color::white());
}

void Crosshair::describe(platform::TypeBuilder<Crosshair>& t) { t.field("CrosshairImg", &Crosshair::CrosshairImg); }

void Crosshair::onGui() {
    if (!CrosshairImg.empty()) drawCentredCrosshair(engine(), CrosshairImg);
}
