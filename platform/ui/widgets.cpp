/*
 * Turns widget fields into screen rectangles and draw commands, and turns pointer positions back
 * into slider and scroll bar values. A root's scale and its parent's rectangle go through
 * UiRect::resolve; each visual's emit then reads its placedRect() and appends to the shared draw
 * list, back parts before front parts. Sizes given in virtual units are multiplied by the UI scale
 * on the way, so whatever reaches the list is in screen pixels with y down. Input runs the same
 * arithmetic backwards, so the drawing and pointer formulas of a widget have to change together.
 * The lookChanged and keepLook pairs at the end compare a widget's present look with the one last
 * kept.
 */
#include "platform/ui/widgets.h"

#include <algorithm>

#include "platform/ui/font.h"
#include "platform/ui/ui_system.h"

namespace platform {

// Returns the command stored in the list, not a copy, so a caller can still adjust it after it has
// been appended.
DrawCommand& DrawList::quad(Rect rect, Color color, std::string texture, Rect uv) {
    DrawCommand& c = commands.emplace_back();
    c.kind = DrawCommand::Kind::Quad;
    c.rect = rect;
    c.color = color;
    c.texture = std::move(texture);
    c.uv = uv;
    return c;
}

// --- UiRoot, UiRect ---

void UiRoot::describe(TypeBuilder<UiRoot>& t) {
    t.field("referenceResolution", &UiRoot::referenceResolution).field("sortOrder", &UiRoot::sortOrder);
}

// The smaller ratio wins, so the whole reference area fits on the screen: a 1920 x 1080 reference
// on a 1280 x 1080 screen gives min(0.667, 1) = 0.667. A reference without a positive width and
// height gives 1 instead of dividing by zero.
float UiRoot::scaleFor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

void UiRect::describe(TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchorMin).field("anchorMax", &UiRect::anchorMax);
    t.field("pivot", &UiRect::pivot).field("position", &UiRect::position);
    t.field("size", &UiRect::size).field("depth", &UiRect::depth);
}

// Anchors are fractions of the parent; size is added to the span between them, and position moves
// the pivot point. With both anchors and the pivot at 0.5, a size of 200 and a position of 10 in
// an 800 wide parent at x 0 (scale 1), the pivot lands at 410 and the left edge at 310. With
// anchors 0 and 1, a size of -20 gives a width of 780. Only size and position are scaled, because
// the parent is already in pixels.
Rect UiRect::resolve(const Rect& parent, float scale) const {
    float ax0 = parent.x + parent.width * anchorMin.x, ay0 = parent.y + parent.height * anchorMin.y;
    float ax1 = parent.x + parent.width * anchorMax.x, ay1 = parent.y + parent.height * anchorMax.y;
    float w = (ax1 - ax0) + size.x * scale, h = (ay1 - ay0) + size.y * scale;
    float px = ax0 + (ax1 - ax0) * pivot.x + position.x * scale;
    float py = ay0 + (ay1 - ay0) * pivot.y + position.y * scale;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

// --- Label ---

namespace {
// Without a font file text still needs a size: an average DejaVu Sans advance.
constexpr float kRoughAdvance = 0.55f;

// Counts bytes, so a character that takes several bytes in UTF-8 is counted several times. Ten
// bytes at 20 px come to 110 px.
float roughWidth(const std::string& line, float px) { return kRoughAdvance * px * static_cast<float>(line.size()); }
}  // namespace

void Label::describe(TypeBuilder<Label>& t) {
    t.field("text", &Label::text).field("textId", &Label::textId).field("textArg", &Label::textArg);
    t.field("fontSize", &Label::fontSize).field("color", &Label::color);
    t.field("alignment", &Label::alignment).field("outline", &Label::outline);
    t.field("outlineColor", &Label::outlineColor).field("outlineWidth", &Label::outlineWidth);
}

// Labels are set every frame to the same text; measuring only on a change keeps a full HUD cheap.
void Label::remeasure(const Font* font, float px) {
    if (px == measuredSize_ && text == measuredText_) return;
    measuredText_ = text;
    measuredSize_ = px;
    lines_.clear();
    widths_.clear();
    // Splits at each newline and keeps empty lines: "A\n\nB" gives three lines, and empty text
    // gives one empty line. Each pass adds one entry to both lines_ and widths_; emitLines indexes
    // them together, so they must stay the same length.
    std::string_view rest = text;
    while (true) {
        std::size_t nl = rest.find('\n');
        lines_.emplace_back(rest.substr(0, nl));
        widths_.push_back(font ? font->measure(lines_.back(), px) : roughWidth(lines_.back(), px));
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
}

// The widest line in pixels at the size last measured, with the UI scale included; 0 while nothing
// has been measured.
float Label::measuredWidth() const {
    float w = 0;
    for (float x : widths_) w = std::max(w, x);
    return w;
}

void Label::emit(UiDrawContext& ctx) {
    // A textId replaces whatever was put in text, at each emit. This has to come before remeasure,
    // which splits the text into the lines that emitLines draws.
    if (!textId.empty() && ctx.ui) text = ctx.ui->text(textId, {textArg});
    float px = fontSize * ctx.scale;
    // Runs before the empty check so that a label whose text was cleared does not keep the widths
    // of its old text.
    remeasure(ctx.font, px);
    if (text.empty()) return;
    if (outline) {
        float o = outlineWidth * ctx.scale;
        // The outline is four shifted copies of the text, added first so that the coloured text
        // lies over them. A two-line outlined label therefore adds ten commands.
        for (Vec2 d : {Vec2{-o, 0}, Vec2{o, 0}, Vec2{0, -o}, Vec2{0, o}}) emitLines(ctx, d, outlineColor);
    }
    emitLines(ctx, {}, color);
}

void Label::emitLines(UiDrawContext& ctx, Vec2 offset, Color colour) {
    float px = measuredSize_;
    float lineH = ctx.font ? ctx.font->lineHeight(px) : px * 1.2f;
    float ascent = ctx.font ? ctx.font->ascent(px) : px * 0.95f;
    const Rect& r = placedRect();
    // Alignment is row * 3 + column, so 5 is the middle row, right column. Multiplying the spare
    // space by half the column or row gives none, half or all of it: an 80 px line in a 200 px
    // rectangle starts 0, 60 or 120 px in. Text larger than the rectangle makes the spare space
    // negative and hangs out of it.
    int col = std::clamp(alignment, 0, 8) % 3, row = std::clamp(alignment, 0, 8) / 3;
    float top = r.y + (r.height - lineH * static_cast<float>(lines_.size())) * 0.5f * static_cast<float>(row);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        DrawCommand& c = ctx.list.commands.emplace_back();
        c.kind = DrawCommand::Kind::Text;
        float left = r.x + (r.width - widths_[i]) * 0.5f * static_cast<float>(col);
        c.rect = {left + offset.x, top + lineH * static_cast<float>(i) + offset.y, widths_[i], lineH};
        c.baseline = c.rect.y + ascent;
        c.color = colour;
        c.text = lines_[i];
        c.fontSize = px;
    }
}

// --- Sprite, UiTexture ---

void Sprite::describe(TypeBuilder<Sprite>& t) {
    t.field("image", &Sprite::image).field("color", &Sprite::color).field("sliced", &Sprite::sliced);
    t.field("borderMin", &Sprite::borderMin).field("borderMax", &Sprite::borderMax);
    t.field("imageSize", &Sprite::imageSize);
}

void Sprite::emit(UiDrawContext& ctx) {
    // emitSliced divides by imageSize, so a sprite without a positive image size is drawn as one
    // stretched quad.
    if (sliced && imageSize.x > 0 && imageSize.y > 0) emitSliced(ctx, placedRect());
    else ctx.list.quad(placedRect(), color, image);
}

// Nine quads: corners at their own size (times the UI scale), edges and centre stretched.
void Sprite::emitSliced(UiDrawContext& ctx, const Rect& r) {
    // Screen borders are scaled while texture borders are fractions of the unscaled image: a
    // border of 10 on a 100 wide image at scale 2 covers 20 px and samples 0 to 0.1.
    float xs[4] = {r.x, r.x + borderMin.x * ctx.scale, r.right() - borderMax.x * ctx.scale, r.right()};
    float ys[4] = {r.y, r.y + borderMin.y * ctx.scale, r.bottom() - borderMax.y * ctx.scale, r.bottom()};
    float us[4] = {0, borderMin.x / imageSize.x, 1 - borderMax.x / imageSize.x, 1};
    float vs[4] = {0, borderMin.y / imageSize.y, 1 - borderMax.y / imageSize.y, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // Drops the cells of a zero border, and the middle ones when the borders meet or
            // overlap: at width 30 with two 20 px borders the centre column would be -10 wide.
            if (cell.width <= 0 || cell.height <= 0) continue;
            ctx.list.quad(cell, color, image, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]});
        }
}

void UiTexture::describe(TypeBuilder<UiTexture>& t) {
    t.field("texture", &UiTexture::texture).field("color", &UiTexture::color);
}

void UiTexture::emit(UiDrawContext& ctx) {
    if (!texture.empty()) ctx.list.quad(placedRect(), color, texture, uvRect);
}

// --- Slider ---

void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("value", &Slider::value_).field("direction", &Slider::direction);
    t.field("backgroundColor", &Slider::backgroundColor).field("fillColor", &Slider::fillColor);
    t.field("fillImage", &Slider::fillImage).field("thumb", &Slider::thumb);
    t.field("thumbColor", &Slider::thumbColor).field("thumbSize", &Slider::thumbSize);
    t.field("interactive", &Slider::interactive);
    t.message("setValue", &Slider::setValue);
}

void Slider::setValue(float v) { value_ = clamp01(v); }

// The fill grows from the edge its direction starts at. BottomToTop at 0.25 in a bar with y 100
// and height 200 gives y 250 and height 50.
Rect Slider::fillRect(const Rect& r) const {
    switch (direction) {
        case FillDirection::RightToLeft: return {r.right() - r.width * value_, r.y, r.width * value_, r.height};
        case FillDirection::BottomToTop: return {r.x, r.bottom() - r.height * value_, r.width, r.height * value_};
        case FillDirection::TopToBottom: return {r.x, r.y, r.width, r.height * value_};
        default: return {r.x, r.y, r.width * value_, r.height};
    }
}

// The inverse of fillRect: in that same bar, a pointer at y 250 gives 1 - 150 / 200 = 0.25.
// Positions beyond the bar are clamped to its ends.
float Slider::valueAt(Vec2 p) const {
    const Rect& r = placedRect();
    auto frac = [](float v, float start, float len) { return len > 0 ? clamp01((v - start) / len) : 0.0f; };
    switch (direction) {
        case FillDirection::RightToLeft: return 1 - frac(p.x, r.x, r.width);
        case FillDirection::BottomToTop: return 1 - frac(p.y, r.y, r.height);
        case FillDirection::TopToBottom: return frac(p.y, r.y, r.height);
        default: return frac(p.x, r.x, r.width);
    }
}

void Slider::emit(UiDrawContext& ctx) {
    const Rect& r = placedRect();
    ctx.list.quad(r, backgroundColor);
    Rect f = fillRect(r);
    if (f.width > 0 && f.height > 0) ctx.list.quad(f, fillColor, fillImage);
    if (!thumb) return;
    bool horizontal = direction == FillDirection::LeftToRight || direction == FillDirection::RightToLeft;
    bool fromEnd = direction == FillDirection::RightToLeft || direction == FillDirection::BottomToTop;
    // The thumb is centred on the moving edge of the fill, so at either end of the range half of
    // it reaches past the bar. The edge is valid even when the fill is empty and was not drawn.
    Vec2 edge = horizontal ? Vec2{fromEnd ? f.x : f.right(), r.center().y}
                           : Vec2{r.center().x, fromEnd ? f.y : f.bottom()};
    Vec2 ts = thumbSize * ctx.scale;
    ctx.list.quad({edge.x - ts.x * 0.5f, edge.y - ts.y * 0.5f, ts.x, ts.y}, thumbColor);
}

// --- ScrollBar ---

void ScrollBar::describe(TypeBuilder<ScrollBar>& t) {
    t.field("value", &ScrollBar::value_).field("vertical", &ScrollBar::vertical);
    t.field("handleSize", &ScrollBar::handleSize).field("trackColor", &ScrollBar::trackColor);
    t.field("handleColor", &ScrollBar::handleColor);
    t.message("setValue", &ScrollBar::setValue);
}

void ScrollBar::setValue(float v) { value_ = clamp01(v); }

// The handle travels only the track length it does not cover: on a 200 px track starting at 100,
// with handleSize 0.25 and value 0.5, it is 50 long and starts at 100 + 150 * 0.5 = 175.
Rect ScrollBar::handleRect() const {
    const Rect& r = placedRect();
    float len = trackLength() * clamp01(handleSize);
    float start = trackStart() + (trackLength() - len) * value_;
    return vertical ? Rect{r.x, start, r.width, len} : Rect{start, r.y, len, r.height};
}

void ScrollBar::beginDrag(Vec2 p) {
    Rect h = handleRect();
    float handleStart = vertical ? h.y : h.x, handleLen = vertical ? h.height : h.width;
    float at = along(p);
    bool onHandle = at >= handleStart && at < handleStart + handleLen;
    // grab_ is how far along the handle the pointer holds it, and dragTo subtracts it. A press on
    // the handle therefore moves nothing, while a press elsewhere on the track centres the handle
    // on the pointer at once, as far as the ends allow.
    grab_ = onHandle ? at - handleStart : handleLen * 0.5f;
    if (!onHandle) dragTo(p);
}

void ScrollBar::dragTo(Vec2 p) {
    float room = trackLength() * (1 - clamp01(handleSize));
    if (room <= 0) return;  // a handle as long as the track has nowhere to go
    // Solves handleRect's start for the value: with 150 px of room, a track start of 100 and a
    // grab of 10, a pointer at 185 gives 75 / 150 = 0.5. setValue clamps drags past either end.
    setValue((along(p) - grab_ - trackStart()) / room);
}

void ScrollBar::emit(UiDrawContext& ctx) {
    ctx.list.quad(placedRect(), trackColor);
    ctx.list.quad(handleRect(), handleColor);
}

// --- what each widget draws with ---

bool Label::lookChanged() const { return kept_.differs(look()); }
// Both halves of each pair go through look(), so a change to something emit draws from is noticed
// only if look() includes it.
void Label::keepLook() { kept_.keep(look()); }
bool Sprite::lookChanged() const { return kept_.differs(look()); }
void Sprite::keepLook() { kept_.keep(look()); }
bool UiTexture::lookChanged() const { return kept_.differs(look()); }
void UiTexture::keepLook() { kept_.keep(look()); }
bool Slider::lookChanged() const { return kept_.differs(look()); }
void Slider::keepLook() { kept_.keep(look()); }
bool ScrollBar::lookChanged() const { return kept_.differs(look()); }
void ScrollBar::keepLook() { kept_.keep(look()); }

}  // namespace platform
