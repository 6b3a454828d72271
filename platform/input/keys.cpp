// Key names and the SDL codes behind them, in one table so the three views never disagree.
#include "platform/input/keys.h"

#include <array>

namespace platform {
namespace {

// Translates between the game's key and gamepad enums, SDL codes and key names. One table of rows
// serves the key lookups in both directions, each a linear scan that returns the first match. The
// pad tables work by position instead: the enum value is the index of its SDL code. A failed
// lookup gives an empty name, nullopt or an Unknown or Count value, except that turning an
// out-of-range pad enum into an SDL code throws.
struct KeyRow {
    Key key;
    SDL_Keycode sdl;
    std::string_view name;
};

// Rows may stand in any order, since lookups compare fields rather than use the index. Keys, codes
// and names must each stay unique, because a second match would never be reached. Key::Unknown has
// no row, so it falls through to the not-found results.
constexpr KeyRow kKeys[] = {
    {Key::A, SDLK_a, "a"}, {Key::B, SDLK_b, "b"}, {Key::C, SDLK_c, "c"}, {Key::D, SDLK_d, "d"},
    {Key::E, SDLK_e, "e"}, {Key::F, SDLK_f, "f"}, {Key::G, SDLK_g, "g"}, {Key::H, SDLK_h, "h"},
    {Key::I, SDLK_i, "i"}, {Key::J, SDLK_j, "j"}, {Key::K, SDLK_k, "k"}, {Key::L, SDLK_l, "l"},
    {Key::M, SDLK_m, "m"}, {Key::N, SDLK_n, "n"}, {Key::O, SDLK_o, "o"}, {Key::P, SDLK_p, "p"},
    {Key::Q, SDLK_q, "q"}, {Key::R, SDLK_r, "r"}, {Key::S, SDLK_s, "s"}, {Key::T, SDLK_t, "t"},
    {Key::U, SDLK_u, "u"}, {Key::V, SDLK_v, "v"}, {Key::W, SDLK_w, "w"}, {Key::X, SDLK_x, "x"},
    {Key::Y, SDLK_y, "y"}, {Key::Z, SDLK_z, "z"},
    {Key::Alpha0, SDLK_0, "0"}, {Key::Alpha1, SDLK_1, "1"}, {Key::Alpha2, SDLK_2, "2"},
    {Key::Alpha3, SDLK_3, "3"}, {Key::Alpha4, SDLK_4, "4"}, {Key::Alpha5, SDLK_5, "5"},
    {Key::Alpha6, SDLK_6, "6"}, {Key::Alpha7, SDLK_7, "7"}, {Key::Alpha8, SDLK_8, "8"},
    {Key::Alpha9, SDLK_9, "9"},
    {Key::Space, SDLK_SPACE, "space"}, {Key::Return, SDLK_RETURN, "return"},
    {Key::Escape, SDLK_ESCAPE, "escape"}, {Key::Backspace, SDLK_BACKSPACE, "backspace"},
    {Key::Tab, SDLK_TAB, "tab"}, {Key::Delete, SDLK_DELETE, "delete"}, {Key::Insert, SDLK_INSERT, "insert"},
    {Key::Home, SDLK_HOME, "home"}, {Key::End, SDLK_END, "end"}, {Key::PageUp, SDLK_PAGEUP, "page up"},
    {Key::PageDown, SDLK_PAGEDOWN, "page down"},
    {Key::LeftShift, SDLK_LSHIFT, "left shift"}, {Key::RightShift, SDLK_RSHIFT, "right shift"},
    {Key::LeftControl, SDLK_LCTRL, "left ctrl"}, {Key::RightControl, SDLK_RCTRL, "right ctrl"},
    {Key::LeftAlt, SDLK_LALT, "left alt"}, {Key::RightAlt, SDLK_RALT, "right alt"},
    {Key::UpArrow, SDLK_UP, "up"}, {Key::DownArrow, SDLK_DOWN, "down"},
    {Key::LeftArrow, SDLK_LEFT, "left"}, {Key::RightArrow, SDLK_RIGHT, "right"},
    {Key::F1, SDLK_F1, "f1"}, {Key::F2, SDLK_F2, "f2"}, {Key::F3, SDLK_F3, "f3"}, {Key::F4, SDLK_F4, "f4"},
    {Key::F5, SDLK_F5, "f5"}, {Key::F6, SDLK_F6, "f6"}, {Key::F7, SDLK_F7, "f7"}, {Key::F8, SDLK_F8, "f8"},
    {Key::F9, SDLK_F9, "f9"}, {Key::F10, SDLK_F10, "f10"}, {Key::F11, SDLK_F11, "f11"},
    {Key::F12, SDLK_F12, "f12"},
    {Key::Minus, SDLK_MINUS, "-"}, {Key::Equals, SDLK_EQUALS, "="}, {Key::Comma, SDLK_COMMA, ","},
    {Key::Period, SDLK_PERIOD, "."}, {Key::Slash, SDLK_SLASH, "/"},
};
// The subtracted one is Key::Unknown. Only the number of rows is compared, so a new key needs a
// row of its own and not a copy of another.
static_assert(std::size(kKeys) == static_cast<std::size_t>(Key::Count) - 1, "every key has a row");

// The order must follow GamepadButton exactly: South is 0 and takes A, East is 1 and takes B. A
// missing entry would still compile, filled with zero, which is SDL's A button.
constexpr std::array<SDL_GameControllerButton, static_cast<int>(GamepadButton::Count)> kPadButtons = {
    SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

// Must follow the order of GamepadAxis in the same way; a missing entry would read as the left
// stick's x axis.
constexpr std::array<SDL_GameControllerAxis, static_cast<int>(GamepadAxis::Count)> kPadAxes = {
    SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
};

}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view keyName(Key key) {
    for (const KeyRow& row : kKeys)
        if (row.key == key) return row.name;
    return {};
}

// The match is exact and case-sensitive: "left shift" is found, "Left Shift" and an empty name are
// not.
std::optional<Key> keyFromName(std::string_view name) {
    for (const KeyRow& row : kKeys)
        if (row.name == name) return row.key;
    return std::nullopt;
}

namespace input_detail {

Key keyFromSdl(SDL_Keycode code) {
    // Checked ahead of the table because the back code has no row and would otherwise come out as
    // Unknown.
    if (code == SDLK_AC_BACK) return Key::Escape;  // Android's back button is the game's back key
    for (const KeyRow& row : kKeys)
        if (row.sdl == code) return row.key;
    return Key::Unknown;
}

// Not a full inverse of keyFromSdl: Escape gives SDLK_ESCAPE, never the Android back code.
SDL_Keycode sdlFromKey(Key key) {
    for (const KeyRow& row : kKeys)
        if (row.key == key) return row.sdl;
    return SDLK_UNKNOWN;
}

// Callers must test for Count before using the result as an index, since it lies one past the last
// button.
GamepadButton padButtonFromSdl(int sdlButton) {
    for (std::size_t i = 0; i < kPadButtons.size(); ++i)
        if (kPadButtons[i] == sdlButton) return static_cast<GamepadButton>(i);
    return GamepadButton::Count;
}

// at() checks the range, so passing GamepadButton::Count throws std::out_of_range instead of
// reading past the table.
int sdlFromPadButton(GamepadButton button) { return kPadButtons.at(static_cast<std::size_t>(button)); }

// The index found is the enum value itself, so LEFTY at index 1 gives GamepadAxis::LeftY.
GamepadAxis padAxisFromSdl(int sdlAxis) {
    for (std::size_t i = 0; i < kPadAxes.size(); ++i)
        if (kPadAxes[i] == sdlAxis) return static_cast<GamepadAxis>(i);
    return GamepadAxis::Count;
}

// GamepadAxis::Count throws here, as in the button version.
int sdlFromPadAxis(GamepadAxis axis) { return kPadAxes.at(static_cast<std::size_t>(axis)); }

}  // namespace input_detail
}  // namespace platform
