/*
 * Runs the life of scene objects and components, from creation or staging through their hooks to
 * destruction, and answers lookups by name, tag and type. Going live gives a component a rising
 * sequence number and a place at the end of the lists for scene order, its type and its hooks;
 * activate then runs creation and enabling and queues the first start. remove only marks and
 * queues, and processRemovals destroys what is due. Destruction leaves null holes in the lists,
 * and compaction waits while passes_ is above zero, because running passes walk those lists by
 * index.
 */
#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

// A new hook also needs its own list in the hooks_ initializer in world.h and a case in dispatch.
static_assert(kHookCount == 4, "World::hooks_ holds one list per hook");

World::World(Engine& engine) : engine_(engine), link_(std::make_shared<WorldLink>()) { link_->world = this; }

World::~World() {
    // Runs while the link still points here, so removal hooks can resolve their Refs; only
    // afterwards is the link cleared for Refs that outlive the world.
    removeAll();
    link_->world = nullptr;
}

GameObject* World::makeObject(std::string name, GameObject* parent, bool live) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->id_ = objects_.insert(raw);
    // owned_ is indexed by slot: with 3 entries and a new index of 5 it grows to 6, and the gaps
    // stay null.
    if (owned_.size() <= raw->id_.index) owned_.resize(raw->id_.index + 1);
    owned_[raw->id_.index] = std::move(object);
    // A child joins its parent's list even when staged, but a staged root stays off roots_ until
    // commit, which keeps find from reaching it.
    if (parent) {
        raw->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&raw->transform_);
        parent->transform_.treeChanged();
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else if (live) {
        addRoot(*raw);
    }
    raw->live_ = live;
    return raw;
}

GameObject* World::createObject(std::string name, GameObject* parent) { return makeObject(std::move(name), parent, true); }

GameObject* World::createStaged(std::string name, GameObject* parent) { return makeObject(std::move(name), parent, false); }

Component* World::attach(GameObject& object, std::unique_ptr<Component> component, const TypeInfo& type) {
    Component* c = component.get();
    c->object_ = &object;
    c->type_ = &type;
    // The id is set before any hook runs, so a Ref to the component taken inside onCreate already
    // resolves.
    c->id_ = components_.insert(c);
    object.components_.push_back(std::move(component));
    if (object.live_) {
        goLive(*c);
        activate(*c);
    }
    return c;
}

void World::addRoot(GameObject& object) { roots_.add(&object); }

const std::vector<GameObject*>& World::roots() const {
    // Closes the holes first, so callers get no null entries.
    roots_.compact();
    return roots_.items();
}

// Puts the component on its scene lists, at the end of scene order.
void World::goLive(Component& c) {
    c.live_ = true;
    // Numbers only rise and lists are only appended to, so order_, each bucket and each hook list
    // are sorted by seq_. The merge in collect relies on this.
    c.seq_ = nextSeq_++;
    order_.add(&c);
    auto& bucket = buckets_[c.type_];
    // A bucket is made when its type first goes live and is kept even when it empties, so the
    // pointers in bucketOrder_ and in the cached queries stay valid.
    if (!bucket) {
        bucket = std::make_unique<TypeBucket>(TypeBucket{c.type_});
        bucketOrder_.push_back(bucket.get());
    }
    bucket->list.add(&c);
    // Bit h of the type's hooks selects list h: a value of 5 (bits 0 and 2) puts the component on
    // hooks_[0] and hooks_[2].
    for (int h = 0; h < kHookCount; ++h)
        if (c.type_->hooks & (1u << h)) hooks_[h].add(&c);
}

void World::leaveLists(Component& c) {
    order_.erase(&c);
    if (auto it = buckets_.find(c.type_); it != buckets_.end()) it->second->list.erase(&c);
    for (int h = 0; h < kHookCount; ++h)
        if (c.type_->hooks & (1u << h)) hooks_[h].erase(&c);
}

void World::makeLive(GameObject& object) {
    object.live_ = true;
    // An object's own components are numbered before those of its children, so scene order in a
    // loaded tree is depth first.
    for (auto& c : object.components_) goLive(*c);
    for (Transform* child : object.transform_.children_) makeLive(child->gameObject());
}

void World::commit(const std::vector<GameObject*>& roots) {
    // New components are appended, so this load fills the range from first to last. With 10
    // entries before and 4 loaded, that is 10 to 13; a component attached by a hook lands at 14
    // and is not visited here, since attach has already activated it.
    std::size_t first = order_.size();
    for (GameObject* root : roots) {
        if (!root->transform_.parent_) addRoot(*root);
        root->activeInHierarchy_ = root->activeSelf_ && (!root->transform_.parent_ || root->transform_.parent_->gameObject().activeInHierarchy_);
        // Must come before makeLive: while the objects are not live this only settles their active
        // flags and calls no hooks.
        refreshActive(*root, root->transform_.parent_ ? root->transform_.parent_->gameObject().activeInHierarchy_ : true);
        makeLive(*root);
    }
    // Creation and enabling in scene order, once every object of the load exists.
    std::size_t last = order_.size();
    ++passes_;
    for (std::size_t i = first; i < last; ++i)
        if (Component* c = order_[i]) activate(*c);
    --passes_;
}

void World::discard(const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) {
        // Staged components are not live, so destroyComponent skips their disable and removal
        // hooks.
        unlink(*root);
        destroyTree(*root);
    }
}

// May be called again at any time, because created_ and enableCalled_ let each step run only when
// due. Both flags are set before their hook, so a hook that leads back here does not run twice. A
// disabled component on an active object still gets onCreate.
void World::activate(Component& c) {
    if (!c.live_ || c.removing_ || !c.object_->activeInHierarchy_) return;
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
    }
    // Everything is checked again because onCreate may have disabled or removed the component or
    // deactivated its object.
    if (c.enabled_ && !c.enableCalled_ && c.object_->activeInHierarchy_ && !c.removing_) {
        c.enableCalled_ = true;
        c.onEnable();
    }
    queueStart(c);
}

// A component that may start now waits for the next first-activation pass.
void World::queueStart(Component& c) {
    if (c.started_ || !c.live_ || c.removing_ || !c.enabled_ || !c.object_->activeInHierarchy_) return;
    // Toggling a component before its start can queue it twice; startPending drops the second
    // entry through started_. The id is kept instead of a pointer, as the component may be
    // destroyed while it waits.
    pendingStarts_.push_back({c.seq_, c.id_});
    std::push_heap(pendingStarts_.begin(), pendingStarts_.end(), std::greater<>());
}

void World::deactivate(Component& c) {
    // Keeps onDisable paired with onEnable: a component that was never enabled gets no call.
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    c.onDisable();
}

void World::setEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    // On a component that is not live this only records the flag, and commit acts on it later.
    c.enabled_ = enabled;
    if (enabled) activate(c);
    else deactivate(c);
}

void World::refreshActive(GameObject& object, bool parentActive) {
    bool now = parentActive && object.activeSelf_;
    bool was = object.activeInHierarchy_;
    object.activeInHierarchy_ = now;
    if (object.live_ && was != now) {
        // Walks by index because a hook may attach components and make the vector reallocate.
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            if (now) activate(c);
            else deactivate(c);
        }
    }
    for (std::size_t i = 0; i < object.transform_.children_.size(); ++i)
        refreshActive(object.transform_.children_[i]->gameObject(), now);
}

void World::setActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    // The object's own flag is kept even under an inactive parent. Turning on a child of an
    // inactive parent runs no hooks now; they run when the parent comes on and refreshActive
    // reaches the child.
    object.activeSelf_ = active;
    Transform* parent = object.transform_.parent_;
    refreshActive(object, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void World::reparent(GameObject& object, GameObject* parent) {
    // Climbs from the new parent to its root; meeting the object on the way, or as the parent
    // itself, means a cycle, and the call does nothing.
    for (Transform* t = parent ? &parent->transform_ : nullptr; t; t = t->parent_)
        if (t == &object.transform_) return;  // never under its own subtree
    unlink(object);
    if (parent) {
        object.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&object.transform_);
        parent->transform_.treeChanged();
    } else if (object.live_) {
        // The object goes to the end of the roots, but its components keep their seq_, so hook
        // order does not change.
        addRoot(object);
    }
    object.transform_.moved();
    // Comes last, so the hooks it runs see the object in its new place.
    refreshActive(object, parent ? parent->activeInHierarchy_ : true);
}

// One pass in scene order over the components waiting to start. One that becomes due during
// the pass starts in it when it comes later in scene order than the one starting now, and in
// the next pass when it comes earlier, as a walk down the scene order would have it.
void World::startPending() {
    std::vector<PendingStart> later;
    // The seq_ of the last component started. Say 5 starts and its onStart brings in 12 and
    // enables 3: 12 still starts in this pass, while 3 is below 5 and goes to `later`.
    std::uint64_t reached = 0;
    while (!pendingStarts_.empty()) {
        std::pop_heap(pendingStarts_.begin(), pendingStarts_.end(), std::greater<>());
        PendingStart next = pendingStarts_.back();
        pendingStarts_.pop_back();
        Component* c = components_.get(next.id);
        // Drops stale entries. One skipped for being disabled or inactive is queued again by
        // activate when it is turned back on.
        if (!c || c->started_ || c->removing_ || !c->enabled_ || !c->object_->activeInHierarchy_) continue;
        if (next.seq < reached) {
            later.push_back(next);
            continue;
        }
        reached = next.seq;
        c->started_ = true;
        c->onStart();
    }
    // Put back only after the loop; pushed during it, they would be popped again at once and the
    // loop would not end.
    for (const PendingStart& p : later) {
        pendingStarts_.push_back(p);
        std::push_heap(pendingStarts_.begin(), pendingStarts_.end(), std::greater<>());
    }
}

void World::dispatch(Hook hook) {
    void (Component::*call)() = nullptr;
    switch (hook) {
        case Hook::FixedStep: call = &Component::onFixedStep; break;
        case Hook::Frame: call = &Component::onFrame; break;
        case Hook::LateFrame: call = &Component::onLateFrame; break;
        case Hook::Gui: call = &Component::onGui; break;
    }
    HoleList<Component>& list = hooks_[static_cast<unsigned>(hook)];
    ++passes_;
    // The size is fixed before the first call, so components added by a hook wait for the next
    // pass.
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Checked at its turn, so a component disabled earlier in the same pass is skipped. One
        // merely marked for removal still gets its calls until it is destroyed.
        if (c && c->started_ && c->enabled_ && c->live_ && c->object_->activeInHierarchy_) (c->*call)();
    }
    --passes_;
}

void World::forEachComponent(const std::function<void(Component&)>& fn) {
    ++passes_;
    std::size_t n = order_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = order_[i]; c && c->live_) fn(*c);
    --passes_;
}

void World::remove(GameObject& object, float delay) {
    if (delay > 0) {
        // Measured on the game clock: at time 12 a delay of 1.5 makes it due at 13.5, and it waits
        // longer while the time scale is 0.
        delayed_.push_back({object.ref(), engine_.time().time + delay});
        return;
    }
    if (object.removing_) return;
    object.removing_ = true;
    pendingObjects_.push_back(object.ref());
}

void World::remove(Component& component) {
    if (component.removing_) return;
    component.removing_ = true;
    pendingComponents_.push_back(Ref<Component>(&component));
    // onRemoving runs inside this call, while onRemove waits for the destruction itself. removing_
    // is already set, so a repeated remove from the hook returns at once.
    if (component.live_ && component.created_) component.onRemoving();
}

void World::processRemovals() {
    double now = engine_.time().time;
    for (std::size_t i = 0; i < delayed_.size();) {
        GameObject* o = delayed_[i].object.get();
        if (!o || delayed_[i].at <= now) {
            if (o) remove(*o);
            // Fills the gap with the last entry, so i stays put to look at the one moved in.
            delayed_[i] = delayed_.back();
            delayed_.pop_back();
        } else {
            ++i;
        }
    }
    // Removal hooks may remove more; go on until nothing is left.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        // Taken out before the walk because removal hooks may push to the pending lists, which
        // would invalidate the iteration.
        auto objects = std::move(pendingObjects_);
        auto components = std::move(pendingComponents_);
        pendingObjects_.clear();
        pendingComponents_.clear();
        for (auto& ref : components)
            if (Component* c = ref.get()) destroyComponent(*c);
        for (auto& ref : objects) {
            // Null when the object already went with an ancestor removed earlier in this batch.
            GameObject* o = ref.get();
            if (!o) continue;
            unlink(*o);
            destroyTree(*o);
        }
    }
    compactLists(false);
}

void World::unlink(GameObject& object) {
    if (Transform* parent = object.transform_.parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform_), siblings.end());
        parent->treeChanged();
        object.transform_.parent_ = nullptr;
        object.transform_.moved();
    } else {
        // Does nothing for a staged root, which the list does not hold.
        roots_.erase(&object);
    }
}

void World::destroyComponent(Component& c) {
    // Set first so that nothing the hooks do can activate the component again.
    c.removing_ = true;
    if (c.live_) {
        deactivate(c);
        if (c.created_) c.onRemove();
        if (c.ownsRoutines_) engine_.routines().stopOwnedBy(c);
    }
    GameObject& o = *c.object_;
    // Done after the hooks, so Refs to the component still resolve inside onDisable and onRemove,
    // and before its memory is freed.
    components_.erase(c.id_);
    if (c.live_) leaveLists(c);
    c.live_ = false;
    // Its own object's list is short; the scene lists only get a hole.
    auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
        // Taken out of the list before it is destroyed, so the destructor runs at the end of this
        // block, when the list no longer has the entry. `c` dangles after that.
        std::unique_ptr<Component> doomed = std::move(*it);
        o.components_.erase(it);
    }
}

// The caller must first unlink an object that has a parent or is on roots_, since neither list is
// touched here for the top object. The reference is dead on return.
void World::destroyTree(GameObject& object) {
    object.removing_ = true;
    // Children first, so a parent's removal hooks still see a whole object of its own.
    while (!object.transform_.children_.empty()) {
        GameObject& child = object.transform_.children_.back()->gameObject();
        // Each child is detached before its own destruction, so the list shrinks on every turn; a
        // child added by a hook meanwhile is taken as well.
        object.transform_.children_.pop_back();
        child.transform_.parent_ = nullptr;
        destroyTree(child);
    }
    while (!object.components_.empty()) destroyComponent(*object.components_.back());
    if (object.live_) engine_.notifyObjectRemoved(object);
    objects_.erase(object.id_);
    owned_[object.id_.index].reset();
}

// Closes the lists' holes (only the sparse ones unless `always`), never under a hook pass.
void World::compactLists(bool always) {
    if (passes_ > 0) return;
    auto close = [always](auto& list) {
        if (always) list.compact();
        else list.compactIfSparse();
    };
    close(roots_);
    close(order_);
    for (auto& list : hooks_) close(list);
    for (auto& [type, bucket] : buckets_) close(bucket->list);
}

void World::removeAllButSurvivors() {
    // Collected first, because removal hooks may add roots while the trees are destroyed. Only the
    // flag of a root counts; a child goes or stays with its root.
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots_.items())
        if (r && !r->survives_) doomed.push_back(r);
    for (GameObject* r : doomed) {
        unlink(*r);
        destroyTree(*r);
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return !d.object; }),
                   delayed_.end());
    compactLists(true);
}

void World::removeAll() {
    // Last first; removal hooks may make roots, which go too.
    while (GameObject* r = roots_.back()) {
        unlink(*r);
        destroyTree(*r);
    }
    // Staged objects that were never committed.
    for (auto& o : owned_) {
        if (!o) continue;
        GameObject* raw = o.get();
        // A staged child is destroyed along with its parent's tree.
        if (raw->transform_.parent_) continue;
        destroyTree(*raw);
    }
    compactLists(true);
}


GameObject* World::find(std::string_view nameOrPath) const {
    auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        for (GameObject* r : roots_.items()) {
            if (!r || r->name != rootName || !r->activeInHierarchy_) continue;
            // For "Canvas/Pause/Resume" the root is "Canvas" and the rest, "Pause/Resume", is
            // looked up below it. If that fails or the result is inactive, the next root of the
            // same name is tried.
            Transform* t = r->transform_.find(nameOrPath.substr(slash + 1));
            if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    visitActive([&](GameObject& o) {
        if (o.name == nameOrPath) found = &o;
        return found != nullptr;
    });
    return found;
}

GameObject* World::findWithTag(std::string_view tag) const {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    visitActive([&](GameObject& o) {
        if (o.tag == tag) out.push_back(&o);
        return false;
    });
    return out;
}

bool World::visitActive(GameObject& o, const std::function<bool(GameObject&)>& fn) const {
    // Cuts off the whole branch, as nothing below an inactive object is active.
    if (!o.activeInHierarchy_) return false;
    if (fn(o)) return true;
    for (std::size_t i = 0; i < o.transform_.children_.size(); ++i)
        if (visitActive(o.transform_.children_[i]->gameObject(), fn)) return true;
    return false;
}

void World::visitActive(const std::function<bool(GameObject&)>& fn) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (GameObject* r = roots_[i]; r && visitActive(*r, fn)) return;
}

bool World::findable(const Component& c) {
    // enabled_ is not asked for, so disabled components are found too.
    return c.live_ && !c.removing_ && c.object_->activeInHierarchy();
}

// The answer is cached per type, so the probe must be the test for that same type.
const std::vector<const World::TypeBucket*>& World::bucketsOf(std::type_index type, Probe probe) const {
    TypeQuery& q = queries_[type];
    // False while the bucket has no component to ask.
    auto decide = [&](std::size_t b) {
        for (Component* c : bucketOrder_[b]->list.items()) {
            if (!c) continue;
            // One component speaks for the whole bucket, since its entries share one registered
            // type.
            if (probe(*c)) q.matching.push_back(bucketOrder_[b]);
            return true;
        }
        return false;
    };
    // Buckets that were empty last time are asked again. A late match lands at the end of
    // `matching`, out of order, which is harmless because collect merges by seq_.
    if (!q.undecided.empty()) std::erase_if(q.undecided, decide);
    // Continues where the last query stopped: with 3 seen and 5 buckets now, only buckets 3 and 4
    // are asked.
    for (; q.seen < bucketOrder_.size(); ++q.seen)
        if (!decide(q.seen)) q.undecided.push_back(q.seen);
    return q.matching;
}

Component* World::collectOne(const HoleList<Component>& list, const Sink* out) {
    for (Component* c : list.items()) {
        if (!c || !findable(*c)) continue;
        if (!out) return c;
        out->take(out->context, *c);
    }
    return nullptr;
}

std::size_t World::bucketTotal(std::type_index type, Probe probe) const {
    std::size_t total = 0;
    for (const TypeBucket* b : bucketsOf(type, probe)) total += b->list.count();
    return total;
}

Component* World::collect(std::type_index type, Probe probe, const Sink* out) const {
    const auto& buckets = bucketsOf(type, probe);
    // Each bucket is in scene order: merge them by their place in it.
    if (buckets.size() == 1) return collectOne(buckets.front()->list, out);
    // Each bucket's next findable item is looked for once, when the one before it is taken.
    struct Head {
        const std::vector<Component*>* items;
        std::size_t at;
        Component* next;
    };
    auto advance = [](Head& h) {
        const auto& items = *h.items;
        while (h.at < items.size() && !(items[h.at] && findable(*items[h.at]))) ++h.at;
        h.next = h.at < items.size() ? items[h.at] : nullptr;
    };
    constexpr std::size_t kInline = 8;  // most types have few buckets: no allocation for them
    Head inlineHeads[kInline];
    std::vector<Head> moreHeads;
    Head* heads = inlineHeads;
    if (buckets.size() > kInline) {
        moreHeads.resize(buckets.size());
        heads = moreHeads.data();
    }
    for (std::size_t b = 0; b < buckets.size(); ++b) {
        heads[b] = {&buckets[b]->list.items(), 0, nullptr};
        advance(heads[b]);
    }
    for (;;) {
        Head* best = nullptr;
        for (std::size_t b = 0; b < buckets.size(); ++b)
            if (heads[b].next && (!best || heads[b].next->seq_ < best->next->seq_)) best = &heads[b];
        // Without a sink the first head chosen is already the earliest match. With no matching
        // bucket this returns null.
        if (!best || !out) return best ? best->next : nullptr;
        // Scene order mostly runs long stretches of one type: the best head is taken from
        // until it passes the next head of another bucket.
        std::uint64_t bound = UINT64_MAX;
        for (std::size_t b = 0; b < buckets.size(); ++b)
            if (&heads[b] != best && heads[b].next) bound = std::min(bound, heads[b].next->seq_);
        // With bucket A holding 1, 2, 3, 7 and B holding 5, 6, A is taken up to bound 5 (1, 2, 3),
        // then B up to 7 (5, 6), then A with no bound (7).
        do {
            out->take(out->context, *best->next);
            ++best->at;
            advance(*best);
        } while (best->next && best->next->seq_ < bound);
    }
}

}  // namespace platform
