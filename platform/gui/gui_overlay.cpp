/*
 * Wraps one private ImGui context per overlay and turns immediate-mode calls into triangle lists a
 * renderer can read. Pointer events wait in a queue until beginPass feeds them to ImGui and opens
 * a full-screen window; the drawing calls then add to that window's draw list or to the background
 * list, and record what they drew. endPass closes the window, publishes the recorded items and
 * copies ImGui's output into drawList_ and backdrop_. Textures travel through ImGui as small
 * integer ids and come out as names again. Outside an open pass the drawing calls return early.
 */
#include "platform/gui/gui_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>

#include "platform/core/core.h"
#include "platform/ui/font.h"

namespace platform {

namespace {
constexpr float kGuiFontSize = 16;
constexpr std::intptr_t kFontTextureId = 1;  // texture ids above it index GuiOverlay's names

struct PointerEvent {
    enum class Kind { Move, Down, Up } kind;
    Vec2 position;
};

ImVec2 im(Vec2 v) { return {v.x, v.y}; }
// Packs to 8 bits a channel, and ImGui clamps to 0..1 first, so a tint above 1 cannot brighten
// anything.
ImU32 packed(Color c) { return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}); }
Color tinted(const ImVec4& c, Color tint) { return {c.x * tint.r, c.y * tint.g, c.z * tint.b, c.w * tint.a}; }
Color unpacked(ImU32 c) {
    ImVec4 v = ImGui::ColorConvertU32ToFloat4(c);
    return {v.x, v.y, v.z, v.w};
}
}  // namespace

struct GuiOverlay::Impl {
    ImGuiContext* context = nullptr;
    // Outlives a pass, since beginPass stops at a press or release and leaves the rest for the
    // next one.
    std::deque<PointerEvent> events;
    std::vector<std::string> textures;  // id kFontTextureId + 1 + i
    int nextId = 0;                     // per-pass button ids: call order keeps them stable

    // Gives a name its id on first use: the first name gets 2, the second 3. Names are only ever
    // appended, so an id already handed to ImGui keeps its meaning.
    ImTextureID textureId(std::string_view name) {
        auto it = std::find(textures.begin(), textures.end(), name);
        if (it == textures.end()) it = textures.insert(textures.end(), std::string(name));
        return reinterpret_cast<ImTextureID>(kFontTextureId + 1 + (it - textures.begin()));
    }
    // Reverses textureId: id 1 gives i = -1 and so the font atlas, id 2 gives textures[0], and an
    // id past the end gives an empty name.
    std::string textureName(ImTextureID id) const {
        auto i = reinterpret_cast<std::intptr_t>(id) - kFontTextureId - 1;
        if (i < 0) return kGuiFontTexture;
        return i < static_cast<std::intptr_t>(textures.size()) ? textures[i] : std::string();
    }
};

// ImGui keeps its current context in a process-wide pointer; each overlay owns one context
// and makes it current for the length of a call, so engines side by side never mix.
class ContextScope {
public:
    explicit ContextScope(ImGuiContext* c) : previous_(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(c); }
    ~ContextScope() { ImGui::SetCurrentContext(previous_); }

private:
    ImGuiContext* previous_;
};

GuiOverlay::GuiOverlay(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    impl_->context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the game
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    if (std::filesystem::exists(kDefaultFontPath)) {
        io.Fonts->AddFontFromFileTTF(kDefaultFontPath, kGuiFontSize, nullptr, io.Fonts->GetGlyphRangesCyrillic());
    } else {
        engine_.log().write(std::string("GUI overlay uses its built-in font: no font file at ") + kDefaultFontPath);
        io.Fonts->AddFontDefault();
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Called for its side effect: it builds the atlas, which ImGui needs before the first
    // NewFrame. The pixels and sizes returned here go unused.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    // Text commands carry this id, which textureName later turns into kGuiFontTexture.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(kFontTextureId));
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = {0, 0};
    style.WindowBorderSize = 0;
    ImGui::SetCurrentContext(previous);
}

GuiOverlay::~GuiOverlay() { ImGui::DestroyContext(impl_->context); }

// The pixels belong to ImGui's atlas: the caller must not free them, and the pointer dies with
// releaseFontAtlas or the overlay.
const unsigned char* GuiOverlay::fontAtlas(int& width, int& height) const {
    ContextScope scope(impl_->context);
    unsigned char* pixels = nullptr;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    return pixels;
}

void GuiOverlay::releaseFontAtlas() {
    // ImGui keeps the atlas locked between NewFrame and Render, so it may not be cleared while a
    // pass is open.
    if (inPass_) return;
    ContextScope scope(impl_->context);
    ImGui::GetIO().Fonts->ClearTexData();  // the glyphs' places stay: only the pixels go
}

// --- input ---

void GuiOverlay::pointerMoved(Vec2 p) { impl_->events.push_back({PointerEvent::Kind::Move, p}); }
void GuiOverlay::pointerDown(Vec2 p) { impl_->events.push_back({PointerEvent::Kind::Down, p}); }
void GuiOverlay::pointerUp(Vec2 p) { impl_->events.push_back({PointerEvent::Kind::Up, p}); }

// --- the pass ---

void GuiOverlay::render() { beginPass(); }
void GuiOverlay::gui() { endPass(); }

void GuiOverlay::beginPass() {
    endPass();  // a pass left open (a frame without its gui step) is closed, never nested
    ContextScope scope(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = im(screen_);
    // ImGui requires a time step above zero, so a frame that took no time still reports a tiny
    // one.
    io.DeltaTime = std::max(engine_.time().unscaledDeltaTime, 1e-4f);
    // With Move, Down, Up queued, this pass takes the Move and the Down and stops; the Up waits
    // for the next pass. Moves alone are all drained, and the last position wins.
    while (!impl_->events.empty()) {
        PointerEvent e = impl_->events.front();
        bool button = e.kind != PointerEvent::Kind::Move;
        if (button && io.MouseDown[0] == (e.kind == PointerEvent::Kind::Down)) {
            impl_->events.pop_front();  // no change of state: nothing to spend a pass on
            continue;
        }
        impl_->events.pop_front();
        // Set for buttons too, so a press or release counts at the place it happened even without
        // a Move before it.
        io.MousePos = im(e.position);
        if (!button) continue;
        io.MouseDown[0] = e.kind == PointerEvent::Kind::Down;
        break;  // one press or release per pass, or ImGui would see neither
    }
    ImGui::NewFrame();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(io.DisplaySize);
    // Stays open until endPass calls End, so the drawing calls in between all land in this one
    // window.
    ImGui::Begin("##overlay", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoScrollWithMouse);
    color_ = Color::white();
    impl_->nextId = 0;
    building_.clear();
    inPass_ = true;
}

// Does nothing when no pass is open, so beginPass can call it unconditionally.
void GuiOverlay::endPass() {
    if (!inPass_) return;
    ContextScope scope(impl_->context);
    ImGui::End();
    ImGui::Render();
    inPass_ = false;
    // Readers of items() see a finished pass only; the older list moves into building_ and is
    // cleared when the next pass opens.
    items_.swap(building_);
    drawList_.clear();
    backdrop_.clear();
    const ImDrawData* data = ImGui::GetDrawData();
    const ImDrawList* background = ImGui::GetBackgroundDrawList();
    for (int l = 0; data && l < data->CmdListsCount; ++l)
        appendList(*data->CmdLists[l], data->CmdLists[l] == background ? backdrop_ : drawList_);
}

void GuiOverlay::appendList(const ImDrawList& list, DrawList& out) const {
    // Indices in an ImGui list count from that list's own start, so they shift by what out already
    // holds: with 100 vertices present, index 3 becomes 103.
    auto base = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.reserve(out.vertices.size() + static_cast<std::size_t>(list.VtxBuffer.Size));
    out.indices.reserve(out.indices.size() + static_cast<std::size_t>(list.IdxBuffer.Size));
    for (const ImDrawVert& v : list.VtxBuffer) out.vertices.push_back({{v.pos.x, v.pos.y}, {v.uv.x, v.uv.y}, unpacked(v.col)});
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        if (cmd.UserCallback || cmd.ElemCount == 0) continue;
        DrawCommand& c = out.commands.emplace_back();
        c.kind = DrawCommand::Kind::Mesh;
        // ImGui's clip is two corners, while rect is a corner and a size: 10, 20, 110, 70 becomes
        // 10, 20, 100, 50.
        c.rect = {cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z - cmd.ClipRect.x, cmd.ClipRect.w - cmd.ClipRect.y};
        c.texture = impl_->textureName(cmd.TextureId);
        // Must be read before this command's indices are appended below.
        c.firstIndex = static_cast<std::uint32_t>(out.indices.size());
        c.indexCount = cmd.ElemCount;
        for (unsigned i = 0; i < cmd.ElemCount; ++i)
            out.indices.push_back(base + cmd.VtxOffset + list.IdxBuffer[cmd.IdxOffset + i]);
    }
}

void GuiOverlay::record(Item::Kind kind, Rect rect, std::string_view text) {
    building_.push_back({kind, rect, std::string(text), color_});
}

// --- the calls ---

namespace {
ImVec4 clipOf(Rect r) { return {r.x, r.y, r.right(), r.bottom()}; }

void wrappedText(Rect r, std::string_view text, Color colour, float inset) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImVec4 clip = clipOf(r);
    // The wrap width loses the inset on both sides: 200 wide with inset 3 wraps at 194. It is held
    // to at least 1 because ImGui takes 0 as no wrapping. The clip is the whole rect, inset
    // included.
    dl->AddText(ImGui::GetFont(), ImGui::GetFontSize(), {r.x + inset, r.y + inset}, packed(colour), text.data(),
                text.data() + text.size(), std::max(1.0f, r.width - 2 * inset), &clip);
}
}  // namespace

void GuiOverlay::drawTexture(Rect rect, std::string_view texture) {
    if (!inPass_) return;
    ContextScope scope(impl_->context);
    ImGui::GetWindowDrawList()->AddImage(impl_->textureId(texture), {rect.x, rect.y}, {rect.right(), rect.bottom()},
                                         {0, 0}, {1, 1}, packed(color_));
    record(Item::Kind::Texture, rect, texture);
}

void GuiOverlay::drawBackdrop(Rect rect, std::string_view texture) {
    if (!inPass_) return;
    ContextScope scope(impl_->context);
    // The background list is the one endPass recognises by pointer and sends to backdrop_ instead
    // of drawList_.
    ImGui::GetBackgroundDrawList()->AddImage(impl_->textureId(texture), {rect.x, rect.y}, {rect.right(), rect.bottom()},
                                             {0, 0}, {1, 1}, packed(color_));
    record(Item::Kind::Texture, rect, texture);
}

void GuiOverlay::drawBackdropPart(Rect rect, std::string_view texture, std::span<const Vec2> triangles) {
    if (!inPass_) return;
    ContextScope scope(impl_->context);
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    // Drops a trailing incomplete triangle: 7 corners draw as 6.
    const int count = static_cast<int>(triangles.size() / 3 * 3);
    list->PushTextureID(impl_->textureId(texture));
    // Corners are not shared between triangles, so there are as many vertices as indices; exactly
    // this many of both must be written below.
    list->PrimReserve(count, count);
    const ImU32 tint = packed(color_);
    for (int i = 0; i < count; ++i) {
        Vec2 f = triangles[static_cast<std::size_t>(i)];
        // The fraction serves as texture coordinate too, so a part shows just what the full
        // picture would show there: with x 100 and width 200, 0.25 lands at pixel 150.
        list->PrimWriteVtx({rect.x + f.x * rect.width, rect.y + f.y * rect.height}, {f.x, f.y}, tint);
        // PrimWriteVtx has already advanced the counter, so the vertex just written is one behind
        // it.
        list->PrimWriteIdx(static_cast<ImDrawIdx>(list->_VtxCurrentIdx - 1));
    }
    list->PopTextureID();
    record(Item::Kind::Texture, rect, texture);
}

void GuiOverlay::label(Rect rect, std::string_view text) {
    if (!inPass_) return;
    ContextScope scope(impl_->context);
    wrappedText(rect, text, color_, 0);
    record(Item::Kind::Label, rect, text);
}

void GuiOverlay::textArea(Rect rect, std::string_view text) {
    if (!inPass_) return;
    ContextScope scope(impl_->context);
    ImGuiStyle& style = ImGui::GetStyle();
    // Drawn before the text so that the frame lies beneath it.
    ImGui::GetWindowDrawList()->AddRectFilled({rect.x, rect.y}, {rect.right(), rect.bottom()},
                                              packed(tinted(style.Colors[ImGuiCol_FrameBg], color_)),
                                              style.FrameRounding);
    wrappedText(rect, text, tinted(style.Colors[ImGuiCol_Text], color_), style.FramePadding.y);
    record(Item::Kind::TextArea, rect, text);
}

bool GuiOverlay::button(Rect rect, std::string_view text) {
    if (!inPass_) return false;
    ContextScope scope(impl_->context);
    const ImGuiStyle& style = ImGui::GetStyle();
    // The four colours pushed here must match the count given to PopStyleColor below.
    for (ImGuiCol col : {ImGuiCol_Button, ImGuiCol_ButtonHovered, ImGuiCol_ButtonActive, ImGuiCol_Text}) {
        Color c = tinted(style.Colors[col], color_);
        ImGui::PushStyleColor(col, ImVec4{c.r, c.g, c.b, c.a});
    }
    ImGui::SetCursorScreenPos({rect.x, rect.y});
    // Keeps buttons with equal captions apart. Press and release arrive in different passes, so a
    // button must keep both its place in the call order and its caption between them to report the
    // press.
    ImGui::PushID(impl_->nextId++);
    std::string caption(text);
    // ImGui reads a width or height of 0 as fit to the caption, while the recorded item keeps the
    // rect as given.
    bool pressed = ImGui::Button(caption.c_str(), {rect.width, rect.height});
    ImGui::PopID();
    ImGui::PopStyleColor(4);
    record(Item::Kind::Button, rect, text);
    return pressed;
}

}  // namespace platform
