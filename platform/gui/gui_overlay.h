// The immediate-mode GUI overlay: what components draw from their onGui hook — textures,
// labels, buttons and text areas at pixel rectangles (origin top-left, y down), tinted by
// the GUI colour. Each frame's pass opens in the render step, takes the onGui calls and
// closes in the engine's gui step, leaving a draw list for the renderer.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/draw_list.h"

struct ImDrawList;  // Dear ImGui's, kept out of this header

namespace platform {

class GuiOverlay : public EngineSystem {
public:
    explicit GuiOverlay(Engine& engine);
    ~GuiOverlay() override;

    // The screen (window) size in pixels; the UI bridge keeps it the renderer's (1280 x 720 headless).
    void setScreenSize(Vec2 size) { screen_ = size; }
    Vec2 screenSize() const { return screen_; }

    // --- pointer input, pixels; each pass takes at most one press or release so a quick tap
    //     between two frames still counts ---
    void pointerMoved(Vec2 screen);
    void pointerDown(Vec2 screen);
    void pointerUp(Vec2 screen);

    // --- calls for onGui; outside a pass they draw nothing and return false ---
    // Stretches the named texture over `rect`.
    void drawTexture(Rect rect, std::string_view texture);
    // The same, on the backdrop: under the retained UI, so a scope or crosshair never hides the HUD.
    void drawBackdrop(Rect rect, std::string_view texture);
    // drawBackdrop's picture on some of its triangles only, their corners three by three as
    // fractions of `rect` (0,0 top-left, 1,1 bottom-right): where a texture is clear over wide
    // parts, the pixels under them are left alone rather than blended with nothing.
    void drawBackdropPart(Rect rect, std::string_view texture, std::span<const Vec2> triangles);
    // Text wrapped inside `rect` and clipped to it.
    void label(Rect rect, std::string_view text);
    // A push button; true in the pass in which a press on it was released over it.
    bool button(Rect rect, std::string_view text);
    // Text in a framed box (shown, not edited).
    void textArea(Rect rect, std::string_view text);
    // Tint of everything drawn after it in this pass; every pass starts with opaque white.
    void setColor(Color color) { color_ = color; }
    Color color() const { return color_; }
    bool inPass() const { return inPass_; }

    // What one call drew, for tests and tools.
    struct Item {
        enum class Kind { Texture, Label, Button, TextArea };
        Kind kind;
        Rect rect;
        std::string text;  // the texture name for Texture
        Color color;
    };
    // The calls of the last finished pass, in order.
    const std::vector<Item>& items() const { return items_; }
    // The last finished pass as triangles (texture kGuiFontTexture is the font atlas).
    const DrawList& drawList() const { return drawList_; }
    // The last finished pass's backdrop as triangles, drawn before the retained UI.
    const DrawList& backdropList() const { return backdrop_; }
    // The font atlas as RGBA pixels, for the renderer to upload once.
    const unsigned char* fontAtlas(int& width, int& height) const;
    // Frees the overlay's own copy of those pixels once the renderer has taken them (fontAtlas()
    // draws them again if asked); outside a pass only.
    void releaseFontAtlas();

    void render() override;  // opens the pass
    void gui() override;     // closes it

private:
    struct Impl;
    void beginPass();
    void endPass();
    void appendList(const ImDrawList& list, DrawList& out) const;
    void record(Item::Kind kind, Rect rect, std::string_view text);

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    Vec2 screen_{1280, 720};
    Color color_ = Color::white();
    bool inPass_ = false;
    std::vector<Item> items_, building_;
    DrawList drawList_;
    DrawList backdrop_;
};

}  // namespace platform
