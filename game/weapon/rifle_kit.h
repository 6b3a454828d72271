// RifleKit: the rifle's sounds and overlay textures, made in code. Its component puts them in
// the audio library and the renderer's texture store when the rig is created, before the
// rifle first plays or draws them; the makers are public for tools and tests.
#pragma once
#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"

namespace platform {
class Texture;
}

namespace rifle_kit {
// Library names of the rifle's sounds and textures.
inline constexpr const char* kShot = "weapon/shot";
inline constexpr const char* kBoltOpen = "weapon/bolt_open";
inline constexpr const char* kBoltClose = "weapon/bolt_close";
inline constexpr const char* kEmpty = "weapon/empty";
inline constexpr const char* kCrosshair = "weapon/crosshair";
inline constexpr const char* kScope = "weapon/scope";

platform::ClipHandle makeShot();
platform::ClipHandle makeBoltOpen();
platform::ClipHandle makeBoltClose();
platform::ClipHandle makeEmptyClick();
// A thin white cross with an open centre, `size` pixels square.
std::shared_ptr<platform::Texture> makeCrosshair(int size = 64);
// The scope's lens, as wide as this many screen heights: it nearly fills the screen's height.
inline constexpr float kScopeLensHeights = 0.972f;
// The scope's lens, `size` pixels square: clear inside, a dark rim, a black reticle, and black
// in the corners beyond the round lens (the field round it is the screen's black). A 720-line
// screen shows it some 700 pixels wide, so 512 is as sharp there as the eye can tell. Once
// drawn it lives on the GPU alone.
std::shared_ptr<platform::Texture> makeScope(int size = 512);
// Where makeScope's picture is not clear within its round lens, as triangles (corners three by
// three, fractions of its square): the rim's ring and the reticle's bands across the lens.
// Drawn on these alone over a view cut round the lens (the black corners are the screen's own),
// the picture is what it is whole, and the clear lens between them costs nothing.
std::vector<platform::Vec2> scopeCover();
// Puts every sound and texture above where the engine's audio and renderer find them by name;
// a headless run, which draws nothing, gets no scope overlay.
void install(platform::Engine& engine);
}  // namespace rifle_kit

class RifleKit : public platform::Component {
public:
    static void describe(platform::TypeBuilder<RifleKit>&) {}
    void onCreate() override { rifle_kit::install(engine()); }
};
