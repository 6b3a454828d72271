// Template member definitions that need the whole engine; included at the end of engine.h.
#pragma once

namespace platform {

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

template <class T>
T* GameObject::addComponent() {
    // World::attach stores this TypeInfo in the component and picks its type list and hook lists
    // by it. On a live, active object onCreate and onEnable have already run when the pointer
    // comes back.
    const TypeInfo& type = engine().registry().template ensure<T>();
    return static_cast<T*>(world_.attach(*this, std::make_unique<T>(), type));
}

template <class T>
T* GameObject::getComponent() const {
    // The dynamic_cast lets a base class T match a derived component. The first one attached wins,
    // and disabled components count too.
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    // An inactive object ends the search for its whole branch, since nothing below it can be
    // active in the hierarchy.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
        for (T* t : child->gameObject().getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    // Starts at the object itself, so its own component wins over an ancestor's; active state is
    // not looked at.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* World::findComponent() const {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(collect(typeid(T), [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; }, nullptr));
}

template <class T>
std::vector<T*> World::findComponents() const {
    static_assert(std::is_base_of_v<Component, T>);
    Probe probe = [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; };
    std::vector<T*> out;
    // An upper bound: bucketTotal also counts inactive components and those being removed, which
    // collect passes over, so push_back never has to reallocate.
    out.reserve(bucketTotal(typeid(T), probe));
    Sink sink{&out, [](void* o, Component& c) { static_cast<std::vector<T*>*>(o)->push_back(static_cast<T*>(&c)); }};
    collect(typeid(T), probe, &sink);
    return out;
}

template <class T, class Fn>
void World::forEachFound(Fn&& fn) const {
    static_assert(std::is_base_of_v<Component, T>);
    Probe probe = [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; };
    using F = std::remove_reference_t<Fn>;
    // The sink holds only the address of fn, which is enough because collect is done with it
    // before this call returns.
    Sink sink{&fn, [](void* f, Component& c) { (*static_cast<F*>(f))(static_cast<T&>(c)); }};
    collect(typeid(T), probe, &sink);
}

template <class T>
Ref<T>::Ref(const T* component) {
    if (!component) return;
    // Holds the shared link instead of the World itself, so a Ref that outlives its world finds
    // link_->world null and get() returns null.
    link_ = component->object_->world().link();
    id_ = component->id_;
}

template <class T>
T* Ref<T>::get() const {
    if (!link_ || !link_->world) return nullptr;
    return static_cast<T*>(link_->world->resolve(id_));
}

template <class T>
T* Ref<T>::in(const Engine& engine) const {
    T* component = get();
    return component && &component->engine() == &engine ? component : nullptr;
}

template <class T>
Status FieldCodec<Ref<T>>::read(const DataNode& n, Ref<T>& out, LoadContext& ctx) {
    if (n.isNull()) {
        out.reset();
        return {};
    }
    if (!n.isString()) return typeMismatch(typeName(), n);
    // The lookup runs later, so success here only means the node held a string; a missing
    // component is reported by the callback. The callback keeps the address of `out`, so the field
    // must not move before then, and it owns a copy of the path.
    ctx.deferReference(n.asString(), [&out, path = n.asString()](GameObject& o) -> Status {
        T* c = o.getComponent<T>();
        if (!c) return fail("object '" + path + "' has no " + std::string(typeid(T).name()) + " component");
        out = Ref<T>(c);
        return {};
    });
    return {};
}

}  // namespace platform
