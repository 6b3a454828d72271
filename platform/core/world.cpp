#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

World::World(Engine& engine) : engine_(engine), link_(std::make_shared<WorldLink>()) { link_->world = this; }

World::~World() {
    removeAll();
    link_->world = nullptr;
}

GameObject* World::makeObject(std::string name, GameObject* parent, bool live) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->id_ = objects_.insert(raw);
    if (owned_.size() <= raw->id_.index) owned_.resize(raw->id_.index + 1);
    owned_[raw->id_.index] = std::move(object);
    if (parent) {
        raw->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&raw->transform_);
        raw->activeInHierarchy_ = parent->activeInHierarchy_;
    } else if (live) {
        roots_.push_back(raw);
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
    c->id_ = components_.insert(c);
    object.components_.push_back(std::move(component));
    if (object.live_) {
        c->live_ = true;
        order_.push_back(c);
        activate(*c);
    }
    return c;
}

void World::makeLive(GameObject& object) {
    object.live_ = true;
    for (auto& c : object.components_) {
        c->live_ = true;
        order_.push_back(c.get());
    }
    for (Transform* child : object.transform_.children_) makeLive(child->gameObject());
}

void World::commit(const std::vector<GameObject*>& roots) {
    std::size_t first = order_.size();
    for (GameObject* root : roots) {
        if (!root->transform_.parent_) roots_.push_back(root);
        root->activeInHierarchy_ = root->activeSelf_ && (!root->transform_.parent_ || root->transform_.parent_->gameObject().activeInHierarchy_);
        refreshActive(*root, root->transform_.parent_ ? root->transform_.parent_->gameObject().activeInHierarchy_ : true);
        makeLive(*root);
    }
    // Creation and enabling in scene order, once every object of the load exists.
    std::size_t last = order_.size();
    for (std::size_t i = first; i < last && i < order_.size(); ++i) activate(*order_[i]);
}

void World::discard(const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) {
        unlink(*root);
        destroyTree(*root);
    }
}

void World::activate(Component& c) {
    if (!c.live_ || c.removing_ || !c.object_->activeInHierarchy_) return;
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
    }
    if (c.enabled_ && !c.enableCalled_ && c.object_->activeInHierarchy_ && !c.removing_) {
        c.enableCalled_ = true;
        c.onEnable();
    }
}

void World::deactivate(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    c.onDisable();
}

void World::setEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    if (enabled) activate(c);
    else deactivate(c);
}

void World::refreshActive(GameObject& object, bool parentActive) {
    bool now = parentActive && object.activeSelf_;
    bool was = object.activeInHierarchy_;
    object.activeInHierarchy_ = now;
    if (object.live_ && was != now) {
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
    object.activeSelf_ = active;
    Transform* parent = object.transform_.parent_;
    refreshActive(object, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void World::reparent(GameObject& object, GameObject* parent) {
    for (Transform* t = parent ? &parent->transform_ : nullptr; t; t = t->parent_)
        if (t == &object.transform_) return;  // never under its own subtree
    unlink(object);
    if (parent) {
        object.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&object.transform_);
    } else if (object.live_) {
        roots_.push_back(&object);
    }
    refreshActive(object, parent ? parent->activeInHierarchy_ : true);
}

void World::startPending() {
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Component* c = order_[i];
        if (c->started_ || c->removing_ || !c->enabled_ || !c->object_->activeInHierarchy_) continue;
        c->started_ = true;
        c->onStart();
    }
}

void World::dispatch(void (Component::*hook)()) {
    std::size_t n = order_.size();
    for (std::size_t i = 0; i < n && i < order_.size(); ++i) {
        Component* c = order_[i];
        if (c->started_ && c->enabled_ && c->live_ && c->object_->activeInHierarchy_) (c->*hook)();
    }
}

void World::forEachComponent(const std::function<void(Component&)>& fn) {
    std::size_t n = order_.size();
    for (std::size_t i = 0; i < n && i < order_.size(); ++i)
        if (order_[i]->live_) fn(*order_[i]);
}

void World::remove(GameObject& object, float delay) {
    if (delay > 0) {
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
}

void World::processRemovals() {
    double now = engine_.time().time;
    for (std::size_t i = 0; i < delayed_.size();) {
        GameObject* o = delayed_[i].object.get();
        if (!o || delayed_[i].at <= now) {
            if (o) remove(*o);
            delayed_[i] = delayed_.back();
            delayed_.pop_back();
        } else {
            ++i;
        }
    }
    // Removal hooks may remove more; go on until nothing is left.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        auto objects = std::move(pendingObjects_);
        auto components = std::move(pendingComponents_);
        pendingObjects_.clear();
        pendingComponents_.clear();
        for (auto& ref : components)
            if (Component* c = ref.get()) destroyComponent(*c);
        for (auto& ref : objects) {
            GameObject* o = ref.get();
            if (!o) continue;
            unlink(*o);
            destroyTree(*o);
        }
    }
    compactOrder();
}

void World::unlink(GameObject& object) {
    if (Transform* parent = object.transform_.parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform_), siblings.end());
        object.transform_.parent_ = nullptr;
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
    }
}

void World::destroyComponent(Component& c) {
    c.removing_ = true;
    if (c.live_) {
        deactivate(c);
        if (c.created_) c.onRemove();
        engine_.routines().stopOwnedBy(c);
    }
    GameObject& o = *c.object_;
    components_.erase(c.id_);
    c.live_ = false;
    orderDirty_ = true;
    auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        o.components_.erase(it);
        std::replace(order_.begin(), order_.end(), doomed.get(), static_cast<Component*>(nullptr));
    }
}

void World::destroyTree(GameObject& object) {
    object.removing_ = true;
    // Children first, so a parent's removal hooks still see a whole object of its own.
    while (!object.transform_.children_.empty()) {
        GameObject& child = object.transform_.children_.back()->gameObject();
        object.transform_.children_.pop_back();
        child.transform_.parent_ = nullptr;
        destroyTree(child);
    }
    while (!object.components_.empty()) destroyComponent(*object.components_.back());
    if (object.live_) engine_.notifyObjectRemoved(object);
    objects_.erase(object.id_);
    owned_[object.id_.index].reset();
}

void World::compactOrder() {
    if (!orderDirty_) return;
    order_.erase(std::remove(order_.begin(), order_.end(), nullptr), order_.end());
    orderDirty_ = false;
}

void World::removeAllButSurvivors() {
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots_)
        if (!r->survives_) doomed.push_back(r);
    for (GameObject* r : doomed) {
        unlink(*r);
        destroyTree(*r);
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return !d.object; }),
                   delayed_.end());
    compactOrder();
}

void World::removeAll() {
    while (!roots_.empty()) {
        GameObject* r = roots_.back();
        unlink(*r);
        destroyTree(*r);
    }
    // Staged objects that were never committed.
    for (auto& o : owned_) {
        if (!o) continue;
        GameObject* raw = o.get();
        if (raw->transform_.parent_) continue;
        destroyTree(*raw);
    }
    compactOrder();
}


GameObject* World::find(std::string_view nameOrPath) const {
    auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = nameOrPath.substr(0, slash);
        for (GameObject* r : roots_) {
            if (r->name != rootName || !r->activeInHierarchy_) continue;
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
    if (!o.activeInHierarchy_) return false;
    if (fn(o)) return true;
    for (std::size_t i = 0; i < o.transform_.children_.size(); ++i)
        if (visitActive(o.transform_.children_[i]->gameObject(), fn)) return true;
    return false;
}

void World::visitActive(const std::function<bool(GameObject&)>& fn) const {
    for (std::size_t i = 0; i < roots_.size(); ++i)
        if (visitActive(*roots_[i], fn)) return;
}

}  // namespace platform
