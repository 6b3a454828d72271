// The retained UI's widgets: components on scene objects below a UiRoot, declared in scene
// data. Positions and sizes are in the root's virtual pixels (origin top-left, y down); the
// UI system scales them to the screen.
#pragma once
#include <string>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/ui/draw_list.h"

namespace platform {

class Font;

// The top of one screen's widgets. Its virtual resolution is scaled to fit the screen; the
// screen's extra width or height (portrait or landscape) becomes room for the anchors.
class UiRoot : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    int sortOrder = 0;  // roots with a higher order draw above and are hit first

    static void describe(TypeBuilder<UiRoot>& t);
    // Screen pixels per virtual pixel for a screen of this size.
    float scaleFor(Vec2 screen) const;
};

// Where a widget sits inside its parent's rectangle. Anchors are fractions of the parent
// (0,0 top-left, 1,1 bottom-right): equal anchors pin the pivot point, apart they stretch.
class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};   // the widget's own point placed at the anchor (0,0 top-left)
    Vec2 position{};          // offset of the pivot from the anchor, virtual pixels
    Vec2 size{100, 100};      // size added to the anchors' span, virtual pixels
    int depth = 0;            // added to the parent's depth; higher draws above and is hit first
    // Every field the layout reads: the UI keeps a copy to tell whether its kept layout still
    // holds, so a field added above belongs here too, or a change of it goes unseen.
    auto layoutKey() const { return std::tie(anchorMin, anchorMax, pivot, position, size, depth); }

    static void describe(TypeBuilder<UiRect>& t);
    // This widget's rectangle inside `parent` (screen pixels) at `scale`.
    Rect resolve(const Rect& parent, float scale) const;
};

// Makes the widget's object take pointer events and controller selection.
class HitArea : public Component {
public:
    static void describe(TypeBuilder<HitArea>&) {}
};

// The widget and everything under it are for fingers: drawn and hit only while the UI's
// control scheme is touch (the touch HUD's fire and scope buttons would cover the aim of a
// mouse or gamepad player). The first touch brings them back in the frame it lands.
class TouchOnly final : public Component {
public:
    static void describe(TypeBuilder<TouchOnly>&) {}
};

// A dialog's safe choice ("Stay", not "Leave"): it takes the selection each time it is shown,
// and keys and the pad start there when nothing on the screen is selected, so an arrow then
// Enter on a dialog just opened never takes the harmful choice.
class FirstSelected final : public Component {
public:
    static void describe(TypeBuilder<FirstSelected>&) {}
    void onEnable() override;
};

// A dialog over the screen: while it is shown, keys and the pad move only among the widgets
// under it (the screen behind stays where the pointer cannot reach it either, when the dialog
// carries a hit area over it), and the dialog's own object is never selected.
class Modal final : public Component {
public:
    static void describe(TypeBuilder<Modal>&) {}
};

// What a visual writes its draw commands with.
struct UiDrawContext {
    DrawList& list;
    const Font* font;  // null when no font could be loaded: text is measured roughly
    float scale;       // screen pixels per virtual pixel
};

// The fields a widget last drew with, kept by value to tell when it must draw again.
template <class... Fields>
class KeptLook {
public:
    template <class Tuple>
    bool differs(const Tuple& now) const {
        return !kept_ || !std::apply([&now](const auto&... kept) { return sameAll(kept..., now); }, *kept_);
    }
    template <class Tuple>
    void keep(const Tuple& now) {
        if (kept_) *kept_ = now;  // reuses the kept strings' storage
        else kept_.emplace(now);
    }

private:
    // Asked of every widget each frame, nearly always of equal fields: short texts compare
    // in line, without a library call each.
    static bool same(const std::string& a, const std::string& b) {
        std::size_t n = a.size();
        if (n != b.size()) return false;
        const char *p = a.data(), *q = b.data();
        for (std::size_t i = 0; i < n; ++i)
            if (p[i] != q[i]) return false;
        return true;
    }
    template <class T>
    static bool same(const T& a, const T& b) { return a == b; }
    template <class Tuple, std::size_t... I>
    static bool sameEach(const Tuple& now, std::index_sequence<I...>, const Fields&... kept) {
        return (same(kept, std::get<I>(now)) && ...);
    }
    template <class Tuple>
    static bool sameAll(const Fields&... kept, const Tuple& now) {
        return sameEach(now, std::index_sequence_for<Fields...>{}, kept...);
    }
    std::optional<std::tuple<Fields...>> kept_;
};

// Base of every widget that draws.
class UiVisual : public Component {
public:
    virtual void emit(UiDrawContext& ctx) = 0;
    // Whether a field that emit reads changed since the last keepLook (a visual that does
    // not say always draws again).
    virtual bool lookChanged() const { return true; }
    // Called right after emit: remembers what it drew with.
    virtual void keepLook() {}
    // The screen rectangle the last layout gave this widget.
    const Rect& placedRect() const { return placed_; }
    void place(const Rect& r) { placed_ = r; }

private:
    Rect placed_;
};

// Text: UTF-8, '\n' breaks lines; alignment as a 3x3 grid (0 upper-left ... 8 lower-right).
class Label : public UiVisual {
public:
    std::string text;
    float fontSize = 24;  // virtual pixels
    Color color = Color::white();
    int alignment = 0;
    bool outline = false;
    Color outlineColor = Color::black();
    float outlineWidth = 1;  // virtual pixels

    static void describe(TypeBuilder<Label>& t);
    void emit(UiDrawContext& ctx) override;
    bool lookChanged() const override;
    void keepLook() override;
    // Width of the widest line at the current size, in screen pixels (measured at the last layout).
    float measuredWidth() const;

private:
    void remeasure(const Font* font, float pixelSize);
    void emitLines(UiDrawContext& ctx, Vec2 offset, Color colour);
    auto look() const { return std::tie(text, fontSize, color, alignment, outline, outlineColor, outlineWidth); }
    // Next to the fields it copies: both are read every frame, the measurements only on a change.
    KeptLook<std::string, float, Color, int, bool, Color, float> kept_;
    std::string measuredText_;
    float measuredSize_ = -1;
    std::vector<std::string> lines_;
    std::vector<float> widths_;
};

// A coloured or image rectangle; with borders it is nine-sliced so its corners keep their size.
class Sprite : public UiVisual {
public:
    std::string image;               // texture name; empty is plain colour
    Color color = Color::white();    // colour, or tint of the image
    bool sliced = false;
    Vec2 borderMin{};                // left and top border, image pixels
    Vec2 borderMax{};                // right and bottom border, image pixels
    Vec2 imageSize{};                // the image's size in pixels, for the slices' texture coordinates

    static void describe(TypeBuilder<Sprite>& t);
    void emit(UiDrawContext& ctx) override;
    bool lookChanged() const override;
    void keepLook() override;

private:
    void emitSliced(UiDrawContext& ctx, const Rect& r);
    auto look() const { return std::tie(image, color, sliced, borderMin, borderMax, imageSize); }
    KeptLook<std::string, Color, bool, Vec2, Vec2, Vec2> kept_;
};

// A texture chosen at run time (a downloaded picture, a render target).
class UiTexture : public UiVisual {
public:
    std::string texture;
    Color color = Color::white();
    Rect uvRect{0, 0, 1, 1};

    static void describe(TypeBuilder<UiTexture>& t);
    void setTexture(std::string name) { texture = std::move(name); }
    void emit(UiDrawContext& ctx) override;
    bool lookChanged() const override;
    void keepLook() override;

private:
    auto look() const { return std::tie(texture, color, uvRect); }
    KeptLook<std::string, Color, Rect> kept_;
};

// Fill direction of a slider or progress bar.
enum class FillDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A progress bar, or with `interactive` a slider the pointer drags; the value stays in 0..1.
class Slider : public UiVisual {
public:
    FillDirection direction = FillDirection::LeftToRight;
    Color backgroundColor{0.2f, 0.2f, 0.2f, 1};
    Color fillColor = Color::white();
    std::string fillImage;
    bool thumb = false;
    Color thumbColor = Color::white();
    Vec2 thumbSize{20, 20};  // virtual pixels
    bool interactive = false;

    static void describe(TypeBuilder<Slider>& t);
    float value() const { return value_; }
    // Clamps to 0..1.
    void setValue(float v);
    // The value the pointer at `screen` picks on this slider's last placed rectangle.
    float valueAt(Vec2 screen) const;
    void onCreate() override { setValue(value_); }
    void emit(UiDrawContext& ctx) override;
    bool lookChanged() const override;
    void keepLook() override;

private:
    Rect fillRect(const Rect& r) const;
    auto look() const { return std::tie(value_, direction, backgroundColor, fillColor, fillImage, thumb, thumbColor, thumbSize); }
    float value_ = 0;
    KeptLook<float, FillDirection, Color, Color, std::string, bool, Color, Vec2> kept_;
};

// A scroll bar: a handle of `handleSize` (fraction of the track) that slides along the track.
class ScrollBar : public UiVisual {
public:
    bool vertical = true;
    float handleSize = 0.2f;  // 0..1
    Color trackColor{0.2f, 0.2f, 0.2f, 1};
    Color handleColor = Color::white();

    static void describe(TypeBuilder<ScrollBar>& t);
    float value() const { return value_; }
    // Clamps to 0..1.
    void setValue(float v);
    void onCreate() override { setValue(value_); }
    void emit(UiDrawContext& ctx) override;
    bool lookChanged() const override;
    void keepLook() override;
    // The handle's rectangle on the last placed track.
    Rect handleRect() const;
    // Starts a drag at `screen`: a grab on the handle keeps its offset, a grab on the track
    // centres the handle there first.
    void beginDrag(Vec2 screen);
    // Follows the pointer of a drag begun with beginDrag.
    void dragTo(Vec2 screen);

private:
    float along(Vec2 p) const { return vertical ? p.y : p.x; }
    float trackStart() const { return vertical ? placedRect().y : placedRect().x; }
    float trackLength() const { return vertical ? placedRect().height : placedRect().width; }
    auto look() const { return std::tie(value_, vertical, handleSize, trackColor, handleColor); }
    float value_ = 0;
    float grab_ = 0;  // pointer offset from the handle's start, screen pixels
    KeptLook<float, bool, float, Color, Color> kept_;
};

}  // namespace platform
