// Gun: the rifle the player holds in a hunt. Zooms the view camera, fires within its fire
// rate and cool-down, spends the hunt's ammunition, cycles the bolt with its clips and sounds,
// sets the look's sensitivity and sway, kicks the view on each shot and draws the crosshair
// or the scope overlay. Crosshair draws the unzoomed crosshair whatever the hunt is doing.
#pragma once
#include <array>
#include <string>

#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"

class MouseLooking;
namespace platform {
class Camera;
}

class Gun : public platform::Component {
public:
    platform::TemplateRef Bullets;      // one copy per shot
    platform::ObjectRef NormalCamera;   // carries the view camera that zooms and that bullets leave from
    float FireRate = 0.2f;              // minimum seconds between two shots
    int IndexZoom = 0;                  // current zoom level
    float BoltTime = 2;                 // seconds the bolt cycle takes
    std::string CrosshairImg;           // texture drawn when not zoomed
    std::string CrosshairZoom;          // scope overlay drawn when zoomed
    platform::AudioClipRef SoundGunFire, SoundBoltEnd, SoundBoltStart, sfx_bulleterror;
    float MouseSensitive = 3;           // look sensitivity when not zoomed
    bool Zooming = false;               // the scope is up
    bool SemiAuto = false;              // fire without a bolt cycle
    platform::Ref<platform::Animator> gunani;  // first-person model; flag "gunshot" marks a shot
    platform::TemplateRef fx_gunfire;   // muzzle flash, one copy per shot
    platform::ObjectRef pos_gunfire;    // muzzle point
    // What only the hip view shows (the rifle's models): the scope's picture is the view
    // camera zoomed, so while the scope is up their renderers are off and no muzzle flash is
    // made, or the barrel and the flash would fill the scope.
    platform::ObjectRef HipView;

    // The bolt states: ready (or about to cycle with a spent chamber), cooling after a shot, cycling.
    enum State { kReady = 0, kCooling = 1, kBolt = 2 };

    static void describe(platform::TypeBuilder<Gun>& t);
    void onStart() override;
    void onFrame() override;
    void onGui() override;

    // Fires one shot if the clock, the ammunition and the bolt allow it.
    void Shoot();
    // Raises or lowers the scope.
    void Zoom() { Zooming = !Zooming; }
    // Steps the zoom level up (plus >= 1) or down (plus <= 0) within the list.
    void ZoomDelta(int plus);
    // The look sensitivity the player chose.
    void receivesensity(float i) { MouseSensitive = i; }

    // Working state, for the HUD and tests: the bolt state, the chamber (1 loaded), the zoomed
    // look sensitivity, the cool-down taken from the hunt and the four zoom levels.
    int state() const { return gunState; }
    int chamber() const { return ammoin; }
    float zoomedSensitivity() const { return MouseSensitiveZoom; }
    float cooldown() const { return cooldownLength; }
    const std::array<float, 4>& zoomLevels() const { return ZoomFOVLists; }

private:
    void stateStep(double now);
    void lookStep();
    void fovStep();
    void hipViewStep();
    void play(platform::AudioClipRef& clip);
    void fireBullet();
    platform::Routine muzzle();
    platform::Camera* camera() const;
    MouseLooking* look() const;

    std::array<float, 4> ZoomFOVLists{};
    float cooldownLength = 0;  // seconds the bolt waits after a shot: the hunt's cool-down
    float MouseSensitiveZoom = 0.5f;
    double timefire = 0;
    int gunState = kReady;
    int ammoin = 1;
    platform::Ref<platform::AudioSource> audiosource;
    float fovTemp = 60;
    double cooldownStart = 0;  // game clock of the shot the cool-down runs from
    double bolttime = 0;
    int hipShown_ = -1;  // whether HipView's renderers are on (-1: not set yet)
};

class Crosshair : public platform::Component {
public:
    std::string CrosshairImg;  // texture drawn at its own size in the screen centre

    static void describe(platform::TypeBuilder<Crosshair>& t);
    void onGui() override;
};

// Draws `texture` at its pixel size in the centre of the screen at 0.8 alpha.
void drawCentredCrosshair(platform::Engine& engine, const std::string& texture);
