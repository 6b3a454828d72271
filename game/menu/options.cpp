/*
 * Keeps the player's settings in preferences and lets the options panel edit them. The free
 * functions turn raw keys into usable values with defaults, and the panel, the start-up component
 * and the mirrored layout read through them. The panel remembers the value it last showed for each
 * slider; a difference found in onFrame means the slider was moved, and the new value is stored.
 * Volume and switch changes are stored first and then applied, because apply takes its values from
 * the preferences.
 */
#include "game/menu/options.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/widgets.h"
#include "platform/window/window.h"

namespace settings {

float soundVolume(platform::Engine& engine) {
    auto& prefs = engine.prefs();
    // The key test tells a stored 0, which is silence, from a volume that was never set, which is
    // full.
    return prefs.hasKey(kSoundVolume) ? std::clamp(prefs.getFloat(kSoundVolume), 0.0f, 1.0f) : 1.0f;
}

bool bulletCamera(platform::Engine& engine) {
    auto& prefs = engine.prefs();
    return !prefs.hasKey(kBulletCamera) || prefs.getInt(kBulletCamera) != 0;
}

bool leftHanded(platform::Engine& engine) { return engine.prefs().getInt(kLeftHanded) != 0; }

bool huntGuideDue(platform::Engine& engine) {
    auto& prefs = engine.prefs();
    // The guide's own key wins over mission progress: once the options store 0, the guide is due
    // even for a player who has cleared stages.
    if (prefs.hasKey(kHuntGuide)) return prefs.getInt(kHuntGuide) == 0;
    return !prefs.hasKey("clear_stage");
}

void huntGuideDone(platform::Engine& engine) { engine.prefs().setInt(kHuntGuide, 1); }

void apply(platform::Engine& engine) {
    if (auto* audio = engine.findSystem<platform::Audio>()) audio->setMasterVolume(soundVolume(engine));
    auto* window = engine.findSystem<platform::Window>();
    if (window) window->setFullscreen(engine.prefs().getInt(kFullscreen) != 0);
}

}  // namespace settings

namespace {
// A step also pulls a dragged value onto the grid: 0.44 plus a step is 0.54, which rounds to 0.5.
constexpr float kStep = 0.1f;
// Slider steps land on tenths, so ten presses go from one end to the other exactly.
float stepped(float v, float by) { return std::clamp(std::round((v + by) * 10) / 10, 0.0f, 1.0f); }
}  // namespace

void OptionsPanel::describe(platform::TypeBuilder<OptionsPanel>& t) {
    t.field("sensitivity", &OptionsPanel::sensitivity).field("volume", &OptionsPanel::volume);
    t.field("musicLabel", &OptionsPanel::musicLabel).field("fullscreenLabel", &OptionsPanel::fullscreenLabel);
    t.field("leftHandedLabel", &OptionsPanel::leftHandedLabel);
    t.field("bulletCameraLabel", &OptionsPanel::bulletCameraLabel);
    t.message("sensitivityDown", &OptionsPanel::sensitivityDown).message("sensitivityUp", &OptionsPanel::sensitivityUp);
    t.message("volumeDown", &OptionsPanel::volumeDown).message("volumeUp", &OptionsPanel::volumeUp);
    t.message("toggleMusic", &OptionsPanel::toggleMusic).message("toggleFullscreen", &OptionsPanel::toggleFullscreen);
    t.message("toggleLeftHanded", &OptionsPanel::toggleLeftHanded);
    t.message("toggleBulletCamera", &OptionsPanel::toggleBulletCamera);
    t.field("huntGuideLabel", &OptionsPanel::huntGuideLabel);
    t.message("showHuntGuide", &OptionsPanel::showHuntGuide);
}

void OptionsPanel::onStart() {
    float stored = engine().prefs().getFloat(settings::kSensitivity);
    // Nothing stored yet: the panel shows what the next hunt will start with.
    shownSensitivity_ = (stored == 0 ? settings::kFirstSensitivity : std::clamp(stored, 0.0f, 10.0f)) / 10;
    shownVolume_ = settings::soundVolume(engine());
    // Hands the slider the remembered value, so that onFrame does not take its scene value for a
    // drag and store it.
    if (sensitivity) sensitivity->setValue(shownSensitivity_);
    if (volume) volume->setValue(shownVolume_);
    showLabels();
}

void OptionsPanel::onFrame() {
    if (sensitivity && sensitivity->value() != shownSensitivity_) storeSensitivity(sensitivity->value());
    if (volume && volume->value() != shownVolume_) storeVolume(volume->value());
}

void OptionsPanel::storeSensitivity(float sliderValue) {
    shownSensitivity_ = std::clamp(sliderValue, 0.0f, 1.0f);
    // The clamped value goes back to the slider; one left outside 0..1 would differ from the
    // remembered value and be stored again each frame.
    if (sensitivity) sensitivity->setValue(shownSensitivity_);
    engine().prefs().setFloat(settings::kSensitivity, shownSensitivity_ * 10);
}

void OptionsPanel::storeVolume(float value) {
    shownVolume_ = std::clamp(value, 0.0f, 1.0f);
    if (volume) volume->setValue(shownVolume_);
    engine().prefs().setFloat(settings::kSoundVolume, shownVolume_);
    settings::apply(engine());
}

// Steps start from the remembered value rather than the slider's, so the buttons work even when no
// slider is set.
void OptionsPanel::sensitivityDown() { storeSensitivity(stepped(shownSensitivity_, -kStep)); }
void OptionsPanel::sensitivityUp() { storeSensitivity(stepped(shownSensitivity_, kStep)); }
void OptionsPanel::volumeDown() { storeVolume(stepped(shownVolume_, -kStep)); }
void OptionsPanel::volumeUp() { storeVolume(stepped(shownVolume_, kStep)); }

void OptionsPanel::toggle(const char* key, bool onWhenUnset) {
    auto& prefs = engine().prefs();
    // The default has to match what the setting's reader assumes. The bullet camera is on when
    // unset, so its first press must write 0; with a default of false it would write 1 and change
    // nothing.
    bool on = prefs.hasKey(key) ? prefs.getInt(key) != 0 : onWhenUnset;
    prefs.setInt(key, on ? 0 : 1);
    settings::apply(engine());
    showLabels();
}

// This key is inverted, non-zero meaning muted: the first press on an unset key writes 1 and the
// label turns to "Music: off".
void OptionsPanel::toggleMusic() { toggle(settings::kMusicOff, false); }
void OptionsPanel::toggleFullscreen() { toggle(settings::kFullscreen, false); }
void OptionsPanel::toggleLeftHanded() { toggle(settings::kLeftHanded, false); }
void OptionsPanel::toggleBulletCamera() { toggle(settings::kBulletCamera, true); }

void OptionsPanel::showHuntGuide() {
    engine().prefs().setInt(settings::kHuntGuide, 0);
    showLabels();
}

void OptionsPanel::showLabels() {
    auto& prefs = engine().prefs();
    auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
    if (musicLabel) musicLabel->text = "Music: " + onOff(prefs.getInt(settings::kMusicOff) == 0);
    if (fullscreenLabel) fullscreenLabel->text = "Fullscreen: " + onOff(prefs.getInt(settings::kFullscreen) != 0);
    if (leftHandedLabel) leftHandedLabel->text = "Left-handed: " + onOff(settings::leftHanded(engine()));
    if (bulletCameraLabel) bulletCameraLabel->text = "Bullet camera: " + onOff(settings::bulletCamera(engine()));
    if (huntGuideLabel)
        huntGuideLabel->text = settings::huntGuideDue(engine()) ? "Hunt guide: next hunt" : "Show the hunt guide";
}

// Each run flips the widgets again, so a second run, or an object listed twice, would put them
// back. Anchors 0.7..0.9 become 0.1..0.3, a pivot of 1 becomes 0 and an offset of -40 becomes 40.
void HandedLayout::onStart() {
    if (!settings::leftHanded(engine())) return;
    for (const auto& o : mirrored) {
        auto* rect = o ? o->getComponent<platform::UiRect>() : nullptr;
        if (!rect) continue;
        // Saved because the next line overwrites it while the right anchor still needs the old
        // left one; swapping the two keeps min below max.
        float minX = rect->anchorMin.x;
        rect->anchorMin.x = 1 - rect->anchorMax.x;
        rect->anchorMax.x = 1 - minX;
        rect->pivot.x = 1 - rect->pivot.x;
        rect->position.x = -rect->position.x;
    }
}
