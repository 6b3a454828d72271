// The UI bridge: an engine system that, at the start of each frame, reads the Input system and
// drives the UiSystem and the GuiOverlay with it, and after the GUI pass draws both over the
// scene through the renderer. It must be added after Input (its frame start reads what Input
// applied this frame) and after GuiOverlay (its GUI step follows the one that closes the pass);
// installUiBridge does that when the others are already there.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/control_scheme.h"
#include "platform/core/engine.h"

namespace platform {

class GuiOverlay;
class Input;
class Renderer;
class UiSystem;
struct Touch;

// Feeds the UI and the overlay from Input at the frame's start; draws them after the GUI pass.
class UiBridge : public EngineSystem {
public:
    // Pointer id of the mouse in the UI; fingers take ids from kFirstFingerPointer on.
    static constexpr int kMousePointer = 0;
    static constexpr int kFirstFingerPointer = 1;

    explicit UiBridge(Engine& engine);
    ~UiBridge() override;

    // Screen size, control scheme, pointers and navigation of this frame.
    void beginFrame() override;
    // Draws the overlay's backdrop, the UI, then the rest of the overlay over the scene.
    void gui() override;

    // Tells Input, the UI and the overlay the renderer's screen; nothing without a renderer.
    void syncScreen();

    // This frame's left-button press or release went to a UI widget: the click is the UI's, and
    // whatever else reads the mouse buttons (the rifle's desktop controls) leaves it alone.
    bool mouseTaken() const { return mouseTaken_; }

private:
    struct Finger {
        std::int64_t fingerId;
        int pointer;
        bool primary;  // the finger the single-pointer overlay follows
    };
    enum class PointerStep { Move, Down, Up };
    // One pointer step to the UI, and to the overlay when `overlay`.
    void point(PointerStep step, int pointer, Vec2 at, ControlScheme scheme, bool overlay);
    void feedMouse(Input& input);
    void feedTouches(Input& input);
    void feedTouch(const Touch& touch);
    void feedNavigation(Input& input);
    Finger* finger(std::int64_t id);
    void registerFontAtlas(Renderer& renderer);
    Vec2 topLeft(Vec2 lowerLeft) const;

    Engine& engine_;
    std::vector<Finger> fingers_;
    Vec2 mouse_{-1, -1};
    bool mouseKnown_ = false;
    bool mouseTaken_ = false;
    ControlScheme lastScheme_ = ControlScheme::Mouse;
    const Renderer* atlasFor_ = nullptr;
    float screenHeight_ = 720;
};

// Adds the bridge (once) and returns it; Input, UiSystem and GuiOverlay should be added first.
UiBridge& installUiBridge(Engine& engine);

}  // namespace platform
