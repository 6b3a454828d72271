// The player's settings: the options panel of the main menu, and the keys they live under.
// "sensity" (0..10, the hunt's aiming sensitivity) and "bgm_on" (non-zero mutes the music)
// are shared with the hunt and the music; the rest are ours: "sound_volume" (0..1, full when
// never set), "fullscreen", "left_handed" (the hunt's shoot and zoom buttons on the left) and
// "bullet_camera" (0: the bullet camera never cuts away; on when never set) and "hunt_guide"
// (1: the first-hunt guide was finished; 0: the options asked for it at the next hunt; never
// set: it shows while no mission stage was ever cleared, "clear_stage" absent).
#pragma once
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/widgets.h"

namespace settings {
inline constexpr const char* kSensitivity = "sensity";
inline constexpr const char* kMusicOff = "bgm_on";
inline constexpr const char* kSoundVolume = "sound_volume";
inline constexpr const char* kFullscreen = "fullscreen";
inline constexpr const char* kLeftHanded = "left_handed";
inline constexpr const char* kBulletCamera = "bullet_camera";
inline constexpr const char* kHuntGuide = "hunt_guide";
// The sensitivity a hunt starts with when none is stored.
inline constexpr float kFirstSensitivity = 4;

// Each reads its default when the engine has no store.
float soundVolume(platform::Engine& engine);
// Whether the bullet camera may cut away from the scope (the bullet asks at its shot).
bool bulletCamera(platform::Engine& engine);
bool leftHanded(platform::Engine& engine);
// Whether the next hunt shows the first-hunt guide.
bool huntGuideDue(platform::Engine& engine);
// The guide was played to its end: it shows no more until the options ask for it.
void huntGuideDone(platform::Engine& engine);
// Hands the stored volume to the audio system and the stored screen mode to the window
// (each only where there is one).
void apply(platform::Engine& engine);
}  // namespace settings

// On a surviving object of the start scene: applies the stored settings once at start-up.
class PlayerSettings : public platform::Component {
public:
    static void describe(platform::TypeBuilder<PlayerSettings>&) {}
    void onStart() override { settings::apply(engine()); }
};

// The options panel: two sliders (aiming sensitivity, sound volume) with step buttons for keys
// and gamepads, four switches whose labels say their state, and the button that brings the
// first-hunt guide back.
class OptionsPanel : public platform::Component {
public:
    platform::Ref<platform::Slider> sensitivity;  // 0..1 shows "sensity" / 10
    platform::Ref<platform::Slider> volume;       // "sound_volume"
    platform::Ref<platform::Label> musicLabel, fullscreenLabel, leftHandedLabel, bulletCameraLabel;
    platform::Ref<platform::Label> huntGuideLabel;  // says whether the next hunt shows the guide

    static void describe(platform::TypeBuilder<OptionsPanel>& t);

    void onStart() override;
    // A dragged slider is stored as soon as its value moves.
    void onFrame() override;

    // --- buttons ---
    void sensitivityDown();
    void sensitivityUp();
    void volumeDown();
    void volumeUp();
    void toggleMusic();
    void toggleFullscreen();
    void toggleLeftHanded();
    void toggleBulletCamera();
    // The first-hunt guide shows again at the next hunt.
    void showHuntGuide();

private:
    void storeSensitivity(float sliderValue);
    void storeVolume(float value);
    void toggle(const char* key, bool onWhenUnset);
    void showLabels();
    float shownSensitivity_ = -1, shownVolume_ = -1;
};

// On a hunt's HUD: with "left_handed" set, mirrors the listed widgets to the other side of
// the screen when the hunt starts (anchors, pivot and offset flipped left to right).
class HandedLayout : public platform::Component {
public:
    std::vector<platform::ObjectRef> mirrored;

    static void describe(platform::TypeBuilder<HandedLayout>& t) { t.field("mirrored", &HandedLayout::mirrored); }
    void onStart() override;
};
