#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/core/core.h"
#include "platform/ui/font.h"
#include "platform/ui/widgets.h"

namespace platform {

struct UiSystem::Node {
    GameObject* object;
    Rect rect;
    float scale;
    int rootOrder;
    int depth;
    std::uint32_t order;  // depth-first position, so siblings keep scene order
    bool hit;
    std::uint32_t firstVisual, visualCount;  // into visuals_
    bool drawn;  // false under a TouchOnly while the scheme is not touch: placed, not drawn or hit
};

// One object as the last layout walked it.
struct UiSystem::Seen {
    GameObject* object;
    std::uint32_t firstPart, partCount;  // its components in parts_ (none when hidden)
    std::uint32_t children;
    bool shown;  // active in the hierarchy and not being removed; a hidden object ends its branch
};

// One component of a shown object as the last layout saw it. Address and registered type
// tell it from another: a new one at the address of a removed one of the same type is read
// and compared field by field just as the old one was, so it changes nothing unseen.
struct UiSystem::Part {
    enum Kind : std::uint8_t { Other, Rect, Area, Visual };
    Component* component;
    const TypeInfo* type;
    std::uint32_t keptRect;  // into keptRects_, for a UiRect
    Kind kind;
    bool on;  // enabled and not being removed; read for the kinds other than Other
};

struct UiSystem::SeenRoot {
    Ref<UiRoot> root;
    bool on;
    Vec2 referenceResolution;
    int sortOrder;
    // The root object's tree version when its walk last matched the tree: while it stays,
    // no object joined or left below it, so the walk's objects are still those in seen_.
    std::uint64_t treeVersion;
    std::uint32_t firstSeen, endSeen;  // its objects in seen_
};

namespace {
bool isOn(const Component& c) { return c.enabled() && !c.isBeingRemoved(); }

// The values a tuple of references refers to, as a kept copy holds them.
template <class... T>
std::tuple<std::remove_cvref_t<T>...> keptValues(const std::tuple<T...>& fields) {
    return fields;
}
}  // namespace

// A UiRect's layout key as the layout took it.
struct UiSystem::KeptRect {
    decltype(keptValues(std::declval<const UiRect&>().layoutKey())) key;
};

struct UiSystem::Pointer {
    int id = 0;
    Vec2 position;
    ControlScheme scheme = ControlScheme::Mouse;
    bool down = false;
    ObjectRef hovered;
    ObjectRef pressed;
    Ref<Slider> slider;
    Ref<ScrollBar> scrollBar;
};

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    auto font = Font::load(kDefaultFontPath);
    if (font) font_ = std::move(*font);
    else engine_.log().write("UI text is measured without a font: " + font.error());
}

UiSystem::~UiSystem() = default;

// --- layout ---

bool UiSystem::ensureLayout() {
    bool looksKept = true;
    return ensureLayout(looksKept);
}

bool UiSystem::ensureLayout(bool& looksKept) {
    looksKept = true;
    if (laidOut_ && layoutIsCurrent(looksKept)) return false;
    layout();
    looksKept = false;
    return true;
}

bool UiSystem::layoutIsCurrent(bool& looksKept) {
    if (!(screen_ == laidScreen_)) return false;
    if ((scheme_ == ControlScheme::Touch) != laidForTouch_) return false;  // touch-only widgets come or go
    std::vector<UiRoot*> roots = engine_.world().findComponents<UiRoot>();
    if (roots.size() != seenRoots_.size()) return false;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const SeenRoot& s = seenRoots_[i];
        if (s.root.get() != roots[i] || s.on != roots[i]->isActiveAndEnabled()) return false;
        if (!(s.referenceResolution == roots[i]->referenceResolution) || s.sortOrder != roots[i]->sortOrder) return false;
    }
    for (std::size_t i = 0; i < roots.size(); ++i) {
        SeenRoot& s = seenRoots_[i];
        if (!s.on) continue;
        const Transform& top = roots[i]->gameObject().transform();
        if (top.treeVersion() == s.treeVersion) {
            // The same objects in the same order: only each one's own state is left to compare.
            for (std::uint32_t at = s.firstSeen; at < s.endSeen; ++at)
                if (!objectUnchanged(seen_[at], at == s.firstSeen, looksKept)) return false;
        } else {
            std::size_t next = s.firstSeen;
            if (!unchanged(roots[i]->gameObject(), next, looksKept) || next != s.endSeen) return false;
            s.treeVersion = top.treeVersion();  // what joined or left lies where the layout does not look
        }
    }
    return true;
}

// Compares one object the last layout walked (not its children) with what it saw; a look
// changed since the draw list was written clears `looksKept`. Below the top of a walk the
// objects above are known shown, so only this one's own removal mark is left to read.
bool UiSystem::objectUnchanged(const Seen& s, bool top, bool& looksKept) const {
    GameObject& object = *s.object;
    bool shown = object.activeInHierarchy() && !(top ? object.isBeingRemoved() : object.markedForRemoval());
    if (shown != s.shown) return false;
    if (!shown) return true;
    const auto& components = object.components();
    if (components.size() != s.partCount) return false;
    const Part* part = parts_.data() + s.firstPart;
    for (std::size_t i = 0; i < s.partCount; ++i, ++part) {
        Component* c = components[i].get();
        if (c != part->component || &c->type() != part->type) return false;
        if (part->kind == Part::Other) continue;
        if (isOn(*c) != part->on) return false;
        if (part->kind == Part::Rect) {
            if (static_cast<const UiRect&>(*c).layoutKey() != keptRects_[part->keptRect].key) return false;
        } else if (part->kind == Part::Visual && part->on && looksKept && static_cast<UiVisual*>(c)->lookChanged()) {
            looksKept = false;
        }
    }
    return true;
}

// Walks `object` as layoutTree does, comparing with what the last layout saw from `next` on.
bool UiSystem::unchanged(GameObject& object, std::size_t& next, bool& looksKept) const {
    if (next >= seen_.size()) return false;
    const Seen& s = seen_[next++];
    if (s.object != &object || !objectUnchanged(s, true, looksKept)) return false;
    if (!s.shown) return true;
    const auto& children = object.transform().children();
    if (children.size() != s.children) return false;
    for (Transform* child : children)
        if (!unchanged(child->gameObject(), next, looksKept)) return false;
    return true;
}

void UiSystem::layout() {
    nodes_.clear();
    visuals_.clear();
    seen_.clear();
    parts_.clear();
    keptRects_.clear();
    seenRoots_.clear();
    laidScreen_ = screen_;
    laidForTouch_ = scheme_ == ControlScheme::Touch;
    // Matched by registration, one pointer compare per component; none when nothing registers it.
    hiddenTouchOnly_ = laidForTouch_ ? nullptr : engine_.registry().find(typeid(TouchOnly));
    laidOut_ = true;
    listWritten_ = false;
    std::vector<UiRoot*> roots = engine_.world().findComponents<UiRoot>();
    for (UiRoot* root : roots) {
        bool on = root->isActiveAndEnabled();
        auto firstSeen = static_cast<std::uint32_t>(seen_.size());
        seenRoots_.push_back({Ref<UiRoot>(root), on, root->referenceResolution, root->sortOrder,
                              root->gameObject().transform().treeVersion(), firstSeen, firstSeen});
        if (!on) continue;
        layoutTree(root->gameObject(), {0, 0, screen_.x, screen_.y}, root->scaleFor(screen_), 0, root->sortOrder, true);
        seenRoots_.back().endSeen = static_cast<std::uint32_t>(seen_.size());
    }
    std::stable_sort(nodes_.begin(), nodes_.end(), [](const Node& a, const Node& b) {
        if (a.rootOrder != b.rootOrder) return a.rootOrder < b.rootOrder;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.order < b.order;
    });
}

void UiSystem::layoutTree(GameObject& object, const Rect& parent, float scale, int depth, int rootOrder, bool drawn) {
    bool shown = object.activeInHierarchy() && !object.isBeingRemoved();
    const auto& components = object.components();
    std::size_t seenAt = seen_.size();
    seen_.push_back({&object, static_cast<std::uint32_t>(parts_.size()), 0,
                     static_cast<std::uint32_t>(object.transform().children().size()), shown});
    if (!shown) return;
    Rect rect = parent;
    bool hit = false;
    std::size_t first = nodes_.size();
    auto firstVisual = static_cast<std::uint32_t>(visuals_.size());
    for (const auto& c : components) {
        if (&c->type() == hiddenTouchOnly_) drawn = false;
        const UiRect* r = dynamic_cast<UiRect*>(c.get());
        auto* v = r ? nullptr : dynamic_cast<UiVisual*>(c.get());
        bool area = !r && !v && dynamic_cast<HitArea*>(c.get());
        Part::Kind kind = r ? Part::Rect : v ? Part::Visual : area ? Part::Area : Part::Other;
        bool on = isOn(*c);
        Part& part = parts_.emplace_back(Part{c.get(), &c->type(), 0, kind, on});
        if (r) {
            part.keptRect = static_cast<std::uint32_t>(keptRects_.size());
            keptRects_.push_back({keptValues(r->layoutKey())});
        }
        if (kind == Part::Other || !on) continue;
        if (r) {
            rect = r->resolve(parent, scale);
            depth += r->depth;
        } else if (area) {
            hit = true;
        } else {
            visuals_.push_back(v);
        }
    }
    seen_[seenAt].partCount = static_cast<std::uint32_t>(components.size());
    nodes_.push_back({&object, rect, scale, rootOrder, depth, static_cast<std::uint32_t>(first), hit && drawn, firstVisual,
                      static_cast<std::uint32_t>(visuals_.size()) - firstVisual, drawn});
    for (Transform* child : object.transform().children())
        layoutTree(child->gameObject(), rect, scale, depth, rootOrder, drawn);
}

void UiSystem::refresh() {
    bool looksKept = true;
    ensureLayout(looksKept);
    writeDrawListIfStale(looksKept);
}

void UiSystem::writeDrawListIfStale(bool looksKept) {
    if (listWritten_ && looksKept && focusKey() == ringFor_) return;
    writeDrawList();
}

// Each visual's commands are dropped again when they all lie off the screen: what a widget
// draws can reach past its rectangle (long text, a slider's thumb), so only the commands tell.
void UiSystem::writeDrawList() {
    drawList_.clear();
    const Rect screen{0, 0, screen_.x, screen_.y};
    auto onScreen = [&screen](const DrawCommand& c) {
        float margin = c.kind == DrawCommand::Kind::Text ? c.fontSize : 0;  // glyphs may stand out of the line box
        return c.rect.right() + margin > screen.x && c.rect.x - margin < screen.right() &&
               c.rect.bottom() + margin > screen.y && c.rect.y - margin < screen.bottom();
    };
    for (const Node& n : nodes_) {
        UiDrawContext ctx{drawList_, font_.get(), n.scale};
        for (std::uint32_t i = n.firstVisual; i < n.firstVisual + n.visualCount; ++i) {
            UiVisual* v = visuals_[i];
            std::size_t from = drawList_.commands.size();
            v->place(n.rect);
            if (n.drawn) v->emit(ctx);
            v->keepLook();
            if (std::none_of(drawList_.commands.begin() + static_cast<std::ptrdiff_t>(from), drawList_.commands.end(), onScreen))
                drawList_.commands.resize(from);
        }
        if (n.hit && showsFocus(*n.object)) emitFocusRing(n.rect, n.scale);
    }
    listWritten_ = true;
    ringFor_ = focusKey();
}

std::pair<const GameObject*, const GameObject*> UiSystem::focusKey() const {
    const GameObject* selected = scheme_ == ControlScheme::Controller ? selected_.get() : nullptr;
    const GameObject* hovered = nullptr;
    for (const Pointer& p : pointers_)
        if (p.scheme == ControlScheme::Mouse && p.hovered) hovered = p.hovered.get();
    return {selected, hovered};
}

// Where the player is: the controller's selection, or the widget under the mouse. A finger
// shows no ring (it covers the widget anyway).
bool UiSystem::showsFocus(const GameObject& object) const {
    if (selected_ == &object && scheme_ == ControlScheme::Controller) return true;
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [&](const Pointer& p) { return p.hovered == &object && p.scheme == ControlScheme::Mouse; });
}

void UiSystem::emitFocusRing(const Rect& r, float scale) {
    float w = std::max(2.0f, kFocusRingWidth * scale);
    Rect outer{r.x - w, r.y - w, r.width + 2 * w, r.height + 2 * w};
    drawList_.quad({outer.x, outer.y, outer.width, w}, kFocusRingColor);
    drawList_.quad({outer.x, r.bottom(), outer.width, w}, kFocusRingColor);
    drawList_.quad({outer.x, r.y, w, r.height}, kFocusRingColor);
    drawList_.quad({r.right(), r.y, w, r.height}, kFocusRingColor);
}

// One walk tells both whether the layout and whether the looks are as kept; the hover
// messages may change either, so a frame that sends one walks again.
void UiSystem::render() {
    bool looksKept = true;
    ensureLayout(looksKept);
    fresh_ = true;
    refreshHover();
    if (!fresh_) ensureLayout(looksKept);
    fresh_ = false;
    writeDrawListIfStale(looksKept);
}

GameObject* UiSystem::hitTest(Vec2 screen) {
    if (!fresh_) ensureLayout();
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
        if (it->hit && it->rect.contains(screen)) return it->object;
    return nullptr;
}

// --- pointer events ---

void UiSystem::send(GameObject* target, std::string_view message, const MessageArg& arg) {
    // A hidden widget takes no events, not even the end of a hover it had.
    if (!target || !target->activeInHierarchy()) return;
    fresh_ = false;
    engine_.sendMessage(*target, message, arg);
}

UiSystem::Pointer& UiSystem::pointer(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    Pointer& p = pointers_.emplace_back();
    p.id = id;
    return p;
}

void UiSystem::hoverTo(Pointer& p, GameObject* target) {
    if (p.hovered == target) return;
    ObjectRef old = std::exchange(p.hovered, ObjectRef(target));
    send(old.get(), kOnHover, 0);
    send(target, kOnHover, 1);
}

UiSystem::Pointer& UiSystem::arrive(int id, Vec2 screen, ControlScheme scheme) {
    scheme_ = scheme;
    Pointer& p = pointer(id);
    p.position = screen;
    p.scheme = scheme;
    return p;
}

void UiSystem::pointerMoved(int id, Vec2 screen, ControlScheme scheme) {
    Pointer& p = arrive(id, screen, scheme);
    if (p.down) drag(p);
    // A finger hovers only while it touches; a mouse hovers wherever it is.
    if (scheme != ControlScheme::Touch || p.down) hoverTo(pointer(id), hitTest(screen));
}

void UiSystem::pointerDown(int id, Vec2 screen, ControlScheme scheme) {
    Pointer& p = arrive(id, screen, scheme);
    p.down = true;
    GameObject* target = hitTest(screen);
    hoverTo(p, target);
    pointer(id).pressed = ObjectRef(target);  // the hover messages may have added pointers
    if (!target) {
        select(nullptr);
        return;
    }
    send(target, kOnPress, 1);
    if (GameObject* still = pointer(id).pressed.get()) beginDrag(pointer(id), *still);
    select(pointer(id).pressed.get());
}

void UiSystem::pointerUp(int id, Vec2 screen, ControlScheme scheme) {
    Pointer& p = arrive(id, screen, scheme);
    p.down = false;
    p.slider.reset();
    p.scrollBar.reset();
    ObjectRef pressed = std::exchange(p.pressed, ObjectRef());
    GameObject* under = hitTest(screen);
    if (GameObject* target = pressed.get()) {
        send(target, kOnPress, 0);
        if (pressed.get() && pressed.get() == under) click(*pressed.get());
    }
    hoverTo(pointer(id), scheme == ControlScheme::Touch ? nullptr : hitTest(screen));
}

void UiSystem::click(GameObject& target) {
    ObjectRef ref(&target);
    double now = engine_.time().unscaledTime;
    bool isDouble = lastClicked_ == &target && now - lastClickTime_ <= kDoubleClickTime;
    send(&target, kOnClick);
    if (isDouble) {
        lastClicked_.reset();
        if (ref) send(ref.get(), kOnDoubleClick);
        return;
    }
    lastClicked_ = ref;
    lastClickTime_ = now;
}

// --- drags of sliders and scroll bars ---

void UiSystem::beginDrag(Pointer& p, GameObject& target) {
    if (auto* s = target.getComponent<Slider>(); s && s->interactive && s->enabled()) p.slider = Ref<Slider>(s);
    if (auto* b = target.getComponent<ScrollBar>(); b && b->enabled()) {
        p.scrollBar = Ref<ScrollBar>(b);
        float before = b->value();
        b->beginDrag(p.position);
        if (b->value() != before) send(&target, kOnValueChanged, b->value());
    }
    drag(p);
}

void UiSystem::drag(Pointer& p) {
    if (Slider* s = p.slider.get()) {
        float before = s->value();
        s->setValue(s->valueAt(p.position));
        if (s->value() != before) send(&s->gameObject(), kOnValueChanged, s->value());
    }
    if (ScrollBar* b = p.scrollBar.get(); b && p.down) {
        float before = b->value();
        b->dragTo(p.position);
        if (b->value() != before) send(&b->gameObject(), kOnValueChanged, b->value());
    }
}

// A widget hidden, moved or covered under a resting mouse stops being hovered without any
// pointer motion; a widget that appears under it starts.
void UiSystem::refreshHover() {
    for (std::size_t i = 0; i < pointers_.size(); ++i) {
        Pointer& p = pointers_[i];
        if (p.down || p.scheme == ControlScheme::Touch) continue;
        if (!p.hovered && !hitTest(p.position)) continue;
        hoverTo(pointers_[i], hitTest(pointers_[i].position));
    }
}

bool UiSystem::isHighlighted(const GameObject& object) const {
    if (selected_ == &object) return true;
    return std::any_of(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.hovered == &object; });
}

// --- selection and navigation ---

void FirstSelected::onEnable() {
    if (auto* ui = engine().findSystem<UiSystem>()) ui->select(&gameObject());
}

void UiSystem::select(GameObject* object) {
    if (selected_ == object) return;
    ObjectRef old = std::exchange(selected_, ObjectRef(object));
    send(old.get(), kOnSelect, 0);
    send(object, kOnSelect, 1);
}

std::vector<GameObject*> UiSystem::selectables() {
    ensureLayout();
    // The topmost shown dialog, if any: nodes are in draw order, so the last one found.
    const GameObject* modal = nullptr;
    for (const Node& n : nodes_)
        if (n.drawn && n.object->getComponent<Modal>()) modal = n.object;
    auto inside = [modal](const GameObject* o) {
        if (!modal) return true;
        for (const Transform* t = o->transform().parent(); t; t = t->parent())
            if (&t->gameObject() == modal) return true;
        return false;
    };
    std::vector<GameObject*> out;
    for (const Node& n : nodes_)
        if (n.hit && inside(n.object)) out.push_back(n.object);
    return out;
}

namespace {
// How far `to` lies in `dir` from `from` (<= 0: not that way), and how far off the line.
std::pair<float, float> offsets(Vec2 from, Vec2 to, NavDirection dir) {
    Vec2 d = to - from;
    switch (dir) {
        case NavDirection::Up: return {-d.y, std::fabs(d.x)};
        case NavDirection::Down: return {d.y, std::fabs(d.x)};
        case NavDirection::Left: return {-d.x, std::fabs(d.y)};
        default: return {d.x, std::fabs(d.y)};
    }
}
}  // namespace

void UiSystem::navigate(NavDirection direction) {
    scheme_ = ControlScheme::Controller;
    std::vector<GameObject*> candidates = selectables();
    auto rectOf = [this](GameObject* o) {
        for (const Node& n : nodes_)
            if (n.object == o) return n.rect;
        return Rect{};
    };
    GameObject* current = selected_.get();
    if (!current || std::find(candidates.begin(), candidates.end(), current) == candidates.end()) {
        // Nothing selected yet: start at the screen's marked first choice, else the first widget
        // in reading order.
        auto first = std::find_if(candidates.begin(), candidates.end(),
                                  [](GameObject* o) { return o->getComponent<FirstSelected>() != nullptr; });
        if (first == candidates.end())
            first = std::min_element(candidates.begin(), candidates.end(), [&](GameObject* a, GameObject* b) {
                Rect ra = rectOf(a), rb = rectOf(b);
                return ra.y != rb.y ? ra.y < rb.y : ra.x < rb.x;
            });
        if (first != candidates.end()) select(*first);
        return;
    }
    Vec2 from = rectOf(current).center();
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* c : candidates) {
        if (c == current) continue;
        auto [ahead, aside] = offsets(from, rectOf(c).center(), direction);
        if (ahead <= 0) continue;
        float score = ahead + 2 * aside;  // prefer what lies straight that way
        if (score < bestScore) bestScore = score, best = c;
    }
    if (best) select(best);
}

void UiSystem::submit() {
    scheme_ = ControlScheme::Controller;
    ObjectRef target = selected_;
    if (!target) return;
    send(target.get(), kOnPress, 1);
    send(target.get(), kOnPress, 0);
    if (target) click(*target.get());
}

}  // namespace platform
