// The UI system: lays out every UiRoot's widgets, hit-tests the pointer against them, sends
// pointer events to the widget objects as named messages and writes the frame's draw list.
//
// Its cost follows what changes: the layout is kept and made again only when something it
// depends on changed (objects shown, hidden, added, removed or moved in the hierarchy,
// components added, removed, enabled or disabled, a UiRect or UiRoot field, the screen size);
// the draw list is kept and written again only when the layout or a widget's look changed;
// widgets wholly off the screen are left out of it. Hit tests use the kept layout.
//
// Input comes through the pointer and navigation calls below (the UI bridge feeds them from
// the Input system each frame; tests may call them directly). Screen positions are pixels,
// origin top-left, y down.
//
// Messages sent to every component of the widget object (the topmost active object with an
// enabled HitArea under the pointer); a hidden object is sent nothing:
//   "OnHover"  int 1 / 0   the pointer starts / stops being over it (touch: while the finger is down)
//   "OnPress"  int 1 / 0   a pointer goes down on it / the pointer that went down on it goes up
//   "OnSelect" int 1 / 0   it becomes / stops being the selected widget (a press, or navigation)
//   "OnClick"              a pointer went down and up on it (or submit on the selection)
//   "OnDoubleClick"        a second click on it within kDoubleClickTime of unscaled time
//   "OnValueChanged" float a drag changed its Slider or ScrollBar value
#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/control_scheme.h"
#include "platform/core/engine.h"
#include "platform/ui/draw_list.h"

namespace platform {

class Font;
class StringTable;
class UiVisual;
class ScrollBar;
class Slider;

// How the player is driving the UI: mouse 0, touch 1, controller 2.

// Where controller navigation moves the selection.
enum class NavDirection { Up, Down, Left, Right };

inline constexpr std::string_view kOnHover = "OnHover";
inline constexpr std::string_view kOnPress = "OnPress";
inline constexpr std::string_view kOnSelect = "OnSelect";
inline constexpr std::string_view kOnClick = "OnClick";
inline constexpr std::string_view kOnDoubleClick = "OnDoubleClick";
inline constexpr std::string_view kOnValueChanged = "OnValueChanged";

class UiSystem : public EngineSystem {
public:
    // Second click on the same widget within this many seconds is a double-click.
    static constexpr double kDoubleClickTime = 0.25;
    // The ring drawn around the focused widget (the controller's selection or the one under
    // the mouse), virtual pixels wide, just outside its rectangle.
    static constexpr float kFocusRingWidth = 4;
    static constexpr Color kFocusRingColor{1.0f, 0.82f, 0.25f, 1.0f};

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    // --- screen ---
    // The screen (window) size in pixels; the UI bridge keeps it the renderer's (1280 x 720 headless).
    void setScreenSize(Vec2 size) { screen_ = size; }
    Vec2 screenSize() const { return screen_; }

    // --- pointer input (mouse: pointer 0; touch: one id per finger) ---
    void pointerMoved(int pointerId, Vec2 screen, ControlScheme scheme = ControlScheme::Mouse);
    void pointerDown(int pointerId, Vec2 screen, ControlScheme scheme = ControlScheme::Mouse);
    void pointerUp(int pointerId, Vec2 screen, ControlScheme scheme = ControlScheme::Mouse);

    // --- controller and keyboard (arrows / D-pad, Enter / A) ---
    // Moves the selection to the nearest selectable widget that way (the first one when none is selected).
    void navigate(NavDirection direction);
    // Presses and clicks the selected widget.
    void submit();

    // --- queries ---
    ControlScheme controlScheme() const { return scheme_; }
    void setControlScheme(ControlScheme scheme) { scheme_ = scheme; }
    // Hovered by a pointer or selected.
    bool isHighlighted(const GameObject& object) const;
    GameObject* selected() const { return selected_.get(); }
    // Selects `object` (null clears), sending OnSelect to the old and new selection.
    void select(GameObject* object);
    // The topmost widget object with a hit area at `screen`, or null.
    GameObject* hitTest(Vec2 screen);

    // --- language ---
    // The language the UI's text is set in, by tag ("en", "ko", "ja", "zh-cn", "th", ...): its
    // face chain (Font::forLanguage) and its string table (strings/TAG.json in the scene data),
    // each made on first use and kept for the next switch; lays every screen out again. A
    // language whose faces cannot be found keeps the current faces (logged); one without a
    // table shows English.
    void setLanguage(const std::string& tag);
    const std::string& language() const { return language_; }
    // Where the language comes from: asked now and at every scene load, and set when it gives
    // another tag than the current one (the game keeps the player's choice).
    void setLanguageSource(std::function<std::string()> source);
    void sceneLoaded() override;
    // The text for `id` in the current language, else the English one, else the id itself.
    std::string text(std::string_view id) const;
    // The same with its places ("{0}", ...) filled in (fillIn).
    std::string text(std::string_view id, std::initializer_list<std::string_view> args) const;
    // The current language's table and the English one (null when there is none).
    const StringTable* strings() const;
    const StringTable* englishStrings() const;

    // --- frame output ---
    // Lays out the roots and writes the draw list, each only when something changed (done
    // each frame in the render step).
    void refresh();
    const DrawList& drawList() const { return drawList_; }
    const Font* font() const { return font_; }

    void render() override;

private:
    struct Node;
    struct Pointer;
    struct Seen;
    struct Part;
    struct KeptRect;
    struct SeenRoot;
    // Lays out again when something the kept layout depends on changed; true when it did.
    bool ensureLayout();
    // As ensureLayout; `looksKept` tells whether every kept visual still looks as the kept
    // draw list shows it (false after a new layout).
    bool ensureLayout(bool& looksKept);
    bool layoutIsCurrent(bool& looksKept);
    bool objectUnchanged(const Seen& seen, bool top, bool& looksKept) const;
    bool unchanged(GameObject& object, std::size_t& next, bool& looksKept) const;
    void layout();
    void layoutTree(GameObject& object, const Rect& parent, float scale, int depth, int rootOrder, bool drawn);
    void writeDrawList();
    // Writes the draw list again unless it is written, `looksKept` and the focus ring is where it was.
    void writeDrawListIfStale(bool looksKept);
    Pointer& pointer(int id);
    // The pointer `id`, moved to `screen`; the scheme becomes the pointer's.
    Pointer& arrive(int id, Vec2 screen, ControlScheme scheme);
    void hoverTo(Pointer& p, GameObject* target);
    bool showsFocus(const GameObject& object) const;
    void emitFocusRing(const Rect& r, float scale);
    // What the ring is drawn round: the kept list is written again when it changes.
    std::pair<const GameObject*, const GameObject*> focusKey() const;
    void click(GameObject& target);
    void beginDrag(Pointer& p, GameObject& target);
    void drag(Pointer& p);
    void refreshHover();
    void send(GameObject* target, std::string_view message, const MessageArg& arg = {});
    std::vector<GameObject*> selectables();

    struct Language;
    // The language `tag`, made on first use.
    Language& languageFor(const std::string& tag);

    Engine& engine_;
    std::map<std::string, std::unique_ptr<Language>> languages_;  // by tag; kept, the atlas keys glyphs by face
    std::string language_;
    std::function<std::string()> languageSource_;
    const Font* font_ = nullptr;  // the current language's faces, or the last that could be found
    Vec2 screen_{1280, 720};
    ControlScheme scheme_ = ControlScheme::Mouse;
    std::vector<Node> nodes_;  // laid-out widgets, in draw order
    std::vector<UiVisual*> visuals_;  // the nodes' visuals, each node's in component order
    // What the kept layout was made from, in walk order, to tell when it is stale.
    std::vector<Seen> seen_;
    std::vector<Part> parts_;
    std::vector<KeptRect> keptRects_;
    std::vector<SeenRoot> seenRoots_;
    Vec2 laidScreen_{-1, -1};
    bool laidOut_ = false;
    bool listWritten_ = false;
    bool laidForTouch_ = false;                  // the scheme the layout was made for was touch
    const TypeInfo* hiddenTouchOnly_ = nullptr;  // TouchOnly's registration while the scheme is not touch
    std::pair<const GameObject*, const GameObject*> ringFor_{nullptr, nullptr};
    // Set while one call works on a layout it has just checked; a message sent may change
    // anything, so sending clears it.
    bool fresh_ = false;
    std::vector<Pointer> pointers_;
    ObjectRef selected_;
    ObjectRef lastClicked_;
    double lastClickTime_ = -1e9;
    DrawList drawList_;
};

// The text `id` of the engine's UI language with its places filled in (UiSystem::text); the
// id itself on an engine without a UI.
std::string uiText(Engine& engine, std::string_view id, std::initializer_list<std::string_view> args = {});

}  // namespace platform
