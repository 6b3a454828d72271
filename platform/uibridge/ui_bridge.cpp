#include "platform/uibridge/ui_bridge.h"

#include <algorithm>

#include "platform/ads/ad_system.h"
#include "platform/gui/gui_overlay.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {
// Where a cancelled finger is let go: over no widget, so it clicks nothing.
constexpr Vec2 kNowhere{-1e6f, -1e6f};

struct NavKey {
    Key key;
    GamepadButton pad;
    NavDirection direction;
};
constexpr NavKey kNavKeys[] = {
    {Key::UpArrow, GamepadButton::DpadUp, NavDirection::Up},
    {Key::DownArrow, GamepadButton::DpadDown, NavDirection::Down},
    {Key::LeftArrow, GamepadButton::DpadLeft, NavDirection::Left},
    {Key::RightArrow, GamepadButton::DpadRight, NavDirection::Right},
};
}  // namespace

UiBridge::UiBridge(Engine& engine) : engine_(engine) {}
UiBridge::~UiBridge() = default;

Vec2 UiBridge::topLeft(Vec2 lowerLeft) const { return {lowerLeft.x, screenHeight_ - lowerLeft.y}; }

// Only with a renderer, the screen's owner: without one (tests of a part alone) each part keeps
// the size it was given.
void UiBridge::syncScreen() {
    if (!engine_.findSystem<Renderer>()) return;
    Screen s = screenOf(engine_);
    screenHeight_ = static_cast<float>(s.height);
    Vec2 size{static_cast<float>(s.width), static_cast<float>(s.height)};
    if (auto* ui = engine_.findSystem<UiSystem>()) ui->setScreenSize(size);
    if (auto* gui = engine_.findSystem<GuiOverlay>()) gui->setScreenSize(size);
    Input* input = engine_.findSystem<Input>();
    if (input && (input->screenWidth() != s.width || input->screenHeight() != s.height))
        input->setScreenSize(s.width, s.height, s.dpiScale);
}

void UiBridge::beginFrame() {
    syncScreen();
    Input* input = engine_.findSystem<Input>();
    if (!input) return;
    // The UI keeps its own scheme too (tests and menus set it); only a change of device overrides it.
    if (input->controlScheme() != lastScheme_) {
        lastScheme_ = input->controlScheme();
        if (auto* ui = engine_.findSystem<UiSystem>()) ui->setControlScheme(lastScheme_);
    }
    feedMouse(*input);
    feedTouches(*input);
    feedNavigation(*input);
}

void UiBridge::point(PointerStep step, int pointer, Vec2 at, ControlScheme scheme, bool overlay) {
    auto* ui = engine_.findSystem<UiSystem>();
    auto* gui = overlay ? engine_.findSystem<GuiOverlay>() : nullptr;
    switch (step) {
    case PointerStep::Move:
        if (ui) ui->pointerMoved(pointer, at, scheme);
        if (gui) gui->pointerMoved(at);
        break;
    case PointerStep::Down:
        if (ui) ui->pointerDown(pointer, at, scheme);
        if (gui) gui->pointerMoved(at), gui->pointerDown(at);
        break;
    case PointerStep::Up:
        if (ui) ui->pointerUp(pointer, at, scheme);
        if (gui) gui->pointerUp(at);
        break;
    }
}

// A locked cursor belongs to the game (aiming, firing), so the UI sees no mouse then.
void UiBridge::feedMouse(Input& input) {
    mouseTaken_ = false;
    if (input.cursorLocked()) {
        mouseKnown_ = false;
        return;
    }
    Vec2 at = topLeft(input.mousePosition());
    // Where the pointer rests before it first moves is no hover: only a motion makes one.
    bool moved = mouseKnown_ ? at != mouse_ : input.mouseDelta() != Vec2{};
    mouse_ = at;
    mouseKnown_ = true;
    if (moved) point(PointerStep::Move, kMousePointer, at, ControlScheme::Mouse, true);
    // A press and its release can both fall in one frame (a quick click): the one still held went last.
    bool down = input.mouseButtonDown(MouseButton::Left), up = input.mouseButtonUp(MouseButton::Left);
    auto* ui = engine_.findSystem<UiSystem>();
    // Asked before the press or release is delivered: a click may hide the widget it lands on.
    mouseTaken_ = (down || up) && ui && ui->hitTest(at) != nullptr;
    if (down && up && input.mouseButton(MouseButton::Left)) point(PointerStep::Up, kMousePointer, at, ControlScheme::Mouse, true);
    if (down) point(PointerStep::Down, kMousePointer, at, ControlScheme::Mouse, true);
    if (up && !input.mouseButton(MouseButton::Left)) point(PointerStep::Up, kMousePointer, at, ControlScheme::Mouse, true);
}

UiBridge::Finger* UiBridge::finger(std::int64_t id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.fingerId == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

void UiBridge::feedTouches(Input& input) {
    for (const Touch& t : input.touches()) feedTouch(t);
}

// Each finger is its own UI pointer; the overlay, which has one pointer, follows the first finger down.
void UiBridge::feedTouch(const Touch& t) {
    Vec2 at = topLeft(t.position);
    if (t.phase == TouchPhase::Began && !finger(t.fingerId)) {
        int id = kFirstFingerPointer;
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.pointer == id; })) ++id;
        bool primary = std::none_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.primary; });
        fingers_.push_back({t.fingerId, id, primary});
        point(PointerStep::Down, id, at, ControlScheme::Touch, primary);
        return;
    }
    Finger* f = finger(t.fingerId);
    if (!f) return;
    if (t.phase == TouchPhase::Cancelled) at = kNowhere;
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Cancelled)
        point(PointerStep::Move, f->pointer, at, ControlScheme::Touch, f->primary);
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) return;
    point(PointerStep::Up, f->pointer, at, ControlScheme::Touch, f->primary);
    std::erase_if(fingers_, [id = t.fingerId](const Finger& g) { return g.fingerId == id; });
}

void UiBridge::feedNavigation(Input& input) {
    auto* ui = engine_.findSystem<UiSystem>();
    if (!ui) return;
    for (const NavKey& n : kNavKeys)
        if (input.keyDown(n.key) || input.gamepadButtonDown(n.pad)) ui->navigate(n.direction);
    bool alt = input.key(Key::LeftAlt) || input.key(Key::RightAlt);  // Alt+Enter is the fullscreen key
    if ((input.keyDown(Key::Return) && !alt) || input.gamepadButtonDown(GamepadButton::South)) ui->submit();
}

void UiBridge::registerFontAtlas(Renderer& renderer) {
    auto* gui = engine_.findSystem<GuiOverlay>();
    if (!gui || atlasFor_ == &renderer) return;
    int w = 0, h = 0;
    const unsigned char* pixels = gui->fontAtlas(w, h);
    if (!pixels || w <= 0 || h <= 0) return;
    auto atlas = std::make_shared<Texture>(w, h, Color::clear(), kGuiFontTexture);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = pixels + (static_cast<std::size_t>(y) * w + x) * 4;
            atlas->setPixel(x, y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
        }
    atlas->smooth = false;  // ImGui places its glyphs on whole pixels: drawn 1:1, unfiltered
    atlas->gpuOnly = true;  // never read back: once drawn, the GPU copy is the only one
    renderer.registerTexture(kGuiFontTexture, std::move(atlas));
    gui->releaseFontAtlas();  // the texture holds them now
    atlasFor_ = &renderer;
}

void UiBridge::gui() {
    Renderer* renderer = engine_.findSystem<Renderer>();
    if (!renderer) return;
    registerFontAtlas(*renderer);
    auto* ui = engine_.findSystem<UiSystem>();
    auto* gui = engine_.findSystem<GuiOverlay>();
    auto* ads = engine_.findSystem<AdSystem>();
    ScreenLayer layers[4];
    std::size_t n = 0;
    if (gui) layers[n++] = {&gui->backdropList(), nullptr};
    if (ui) layers[n++] = {&ui->drawList(), ui->font()};
    if (gui) layers[n++] = {&gui->drawList(), nullptr};
    // Ads lie over everything: a card covers the whole game.
    if (ads) layers[n++] = {&ads->drawList(), ui ? ui->font() : nullptr};
    renderer->drawScreen(std::span<const ScreenLayer>(layers, n));
}

UiBridge& installUiBridge(Engine& engine) {
    if (UiBridge* b = engine.findSystem<UiBridge>()) return *b;
    return static_cast<UiBridge&>(engine.addSystem(std::make_unique<UiBridge>(engine)));
}

}  // namespace platform
