// The game's background music across scenes, each scene's music switch, the app's moves to
// and from the background, the UI fonts, and the calm menu theme made in code.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/ui/font.h"

// On the music object: survives scene changes and mutes or unmutes the music each frame by
// "bgm" (0 plays unless "bgm_on" is set, 1 mutes, anything else leaves it as it is).
class bgm : public platform::Component {
public:
    platform::Ref<platform::AudioSource> thisaudio;  // the background music player

    static void describe(platform::TypeBuilder<bgm>& t) { t.field("thisaudio", &bgm::thisaudio); }
    void onStart() override { gameObject().markSurviveSceneChanges(); }
    void onFrame() override;
};

// In a scene: writes its music switch to "bgm" when the scene starts (0 on, 1 off).
class BGM_SET : public platform::Component {
public:
    int BGM_STATE = 0;

    static void describe(platform::TypeBuilder<BGM_SET>& t) { t.field("BGM_STATE", &BGM_SET::BGM_STATE); }
    void onStart() override;
};

// Logs the app's moves to the background and back; does nothing else on either.
class BackGroundManager : public platform::Component {
public:
    static void describe(platform::TypeBuilder<BackGroundManager>&) {}
    void onBackground(bool paused) override;
};

// Holds the UI fonts named in scene data (font files) and publishes the last created copy.
class FontManager : public platform::Component {
public:
    static inline platform::Ref<FontManager> Instance;  // the last created copy
    std::vector<std::string> Font_UI;                   // font files of the UI

    static void describe(platform::TypeBuilder<FontManager>& t) { t.field("Font_UI", &FontManager::Font_UI); }
    // Publishes itself and loads the fonts; a font that cannot be read is logged and left out.
    void onCreate() override;
    // The loaded fonts, in the order of Font_UI (those that loaded).
    const std::vector<std::unique_ptr<platform::Font>>& fonts() const { return fonts_; }

private:
    std::vector<std::unique_ptr<platform::Font>> fonts_;
};

// Makes the menu theme in code and puts it in the audio library as "menu/theme", before the
// music object's source (placed after it) starts playing.
class MenuTheme : public platform::Component {
public:
    static constexpr const char* kName = "menu/theme";

    static void describe(platform::TypeBuilder<MenuTheme>&) {}
    // A slow eight-bar piece for soft pads, bass and bells whose notes ring over the loop point
    // into its start, so it loops with no seam. Its notes come later (the audio system makes
    // them off the main thread when there is a device, or when first asked), so the first
    // scene's frames never wait for them.
    static platform::ClipHandle make();
    void onCreate() override;
};
