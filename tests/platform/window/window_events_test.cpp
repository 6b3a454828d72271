// The window's reading of SDL events: what closes the game, what sends it to the
// background and back, which keys switch fullscreen. Synthetic events, no display needed.
#include <gtest/gtest.h>

#include "platform/window/window_events.h"

using platform::windowEventEffects;

namespace {

SDL_Event windowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    return e;
}

SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event ofType(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(WindowEvents, CloseAndQuitEndTheGame) {
    EXPECT_TRUE(windowEventEffects(ofType(SDL_QUIT)).quit);
    EXPECT_TRUE(windowEventEffects(windowEvent(SDL_WINDOWEVENT_CLOSE)).quit);
    EXPECT_FALSE(windowEventEffects(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)).quit);
    EXPECT_FALSE(windowEventEffects(key(SDLK_ESCAPE)).quit);  // the back key is the game's to read
}

TEST(WindowEvents, BackgroundAndForegroundNotices) {
    struct Case { SDL_Event e; std::optional<bool> background; };
    const Case cases[] = {
        {ofType(SDL_APP_WILLENTERBACKGROUND), true},
        {ofType(SDL_APP_DIDENTERFOREGROUND), false},
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED), true},
        {windowEvent(SDL_WINDOWEVENT_RESTORED), false},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), std::nullopt},  // an unfocused window still runs
        {ofType(SDL_MOUSEMOTION), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e.type);
        EXPECT_EQ(windowEventEffects(c.e).background, c.background);
    }
}

TEST(WindowEvents, F11AndAltEnterToggleFullscreenOncePerPress) {
    struct Case { SDL_Event e; bool toggles; };
    const Case cases[] = {
        {key(SDLK_F11), true},
        {key(SDLK_RETURN, KMOD_LALT), true},
        {key(SDLK_RETURN, KMOD_RALT), true},
        {key(SDLK_RETURN), false},
        {key(SDLK_F11, KMOD_NONE, 1), false},  // held down: key repeats do not flicker
        {key(SDLK_f), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e.key.keysym.sym);
        EXPECT_EQ(windowEventEffects(c.e).toggleFullscreen, c.toggles);
    }
    EXPECT_TRUE(windowEventEffects(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)).resized);
}

}  // namespace
