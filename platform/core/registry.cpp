/*
 * Stores component type descriptions and looks them up by name or C++ type, returning null when
 * there is none.
 */
#include "platform/core/registry.h"

namespace platform {

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MessageInfo* TypeInfo::message(std::string_view n) const {
    // A derived type's own declaration comes after its base's and wins.
    for (auto it = messages.rbegin(); it != messages.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
    const TypeInfo* raw = info.get();
    // A repeated name now points to the newer entry, while emplace below keeps the first entry for
    // a repeated type. Both maps borrow pointers that types_ keeps alive.
    byName_[raw->name] = raw;
    byType_.emplace(raw->type, raw);
    types_.push_back(std::move(info));
    return *raw;
}

}  // namespace platform
