#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    bool shown;  // false under a TouchOnly while the scheme is not touch: placed, not drawn or hit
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

void UiSystem::layout() {
    nodes_.clear();
    // Matched by registration, one pointer compare per component; none when nothing registers it.
    hiddenTouchOnly_ = scheme_ == ControlScheme::Touch ? nullptr : engine_.registry().find(typeid(TouchOnly));
    for (UiRoot* root : engine_.world().findComponents<UiRoot>()) {
        if (!root->isActiveAndEnabled()) continue;
        layoutTree(root->gameObject(), {0, 0, screen_.x, screen_.y}, root->scaleFor(screen_), 0, root->sortOrder, true);
    }
    std::stable_sort(nodes_.begin(), nodes_.end(), [](const Node& a, const Node& b) {
        if (a.rootOrder != b.rootOrder) return a.rootOrder < b.rootOrder;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.order < b.order;
    });
}

void UiSystem::layoutTree(GameObject& object, const Rect& parent, float scale, int depth, int rootOrder, bool shown) {
    if (!object.activeInHierarchy() || object.isBeingRemoved()) return;
    Rect rect = parent;
    bool hit = false;
    std::size_t first = nodes_.size();
    for (const auto& c : object.components()) {
        if (!c->enabled() || c->isBeingRemoved()) continue;
        if (auto* r = dynamic_cast<UiRect*>(c.get())) {
            rect = r->resolve(parent, scale);
            depth += r->depth;
        } else if (dynamic_cast<HitArea*>(c.get())) {
            hit = true;
        } else if (&c->type() == hiddenTouchOnly_) {
            shown = false;
        }
    }
    nodes_.push_back({&object, rect, scale, rootOrder, depth, static_cast<std::uint32_t>(first), hit && shown, shown});
    for (Transform* child : object.transform().children())
        layoutTree(child->gameObject(), rect, scale, depth, rootOrder, shown);
}

void UiSystem::refresh() {
    layout();
    drawList_.clear();
    for (const Node& n : nodes_) {
        UiDrawContext ctx{drawList_, font_.get(), n.scale};
        for (const auto& c : n.object->components()) {
            auto* v = dynamic_cast<UiVisual*>(c.get());
            if (!v || !v->enabled() || v->isBeingRemoved()) continue;
            v->place(n.rect);
            if (n.shown) v->emit(ctx);
        }
    }
}

void UiSystem::render() {
    refreshHover();
    refresh();
}

GameObject* UiSystem::hitTest(Vec2 screen) {
    layout();
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
        if (it->hit && it->rect.contains(screen)) return it->object;
    return nullptr;
}

// --- pointer events ---

void UiSystem::send(GameObject* target, std::string_view message, const MessageArg& arg) {
    // A hidden widget takes no events, not even the end of a hover it had.
    if (target && target->activeInHierarchy()) engine_.sendMessage(*target, message, arg);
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

void UiSystem::select(GameObject* object) {
    if (selected_ == object) return;
    ObjectRef old = std::exchange(selected_, ObjectRef(object));
    send(old.get(), kOnSelect, 0);
    send(object, kOnSelect, 1);
}

std::vector<GameObject*> UiSystem::selectables() {
    layout();
    std::vector<GameObject*> out;
    for (const Node& n : nodes_)
        if (n.hit) out.push_back(n.object);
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
        // Nothing selected yet: start at the first widget in reading order.
        auto first = std::min_element(candidates.begin(), candidates.end(), [&](GameObject* a, GameObject* b) {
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
