// The one registry of component types. Each type declares, once, in a static
// `describe(TypeBuilder<T>&)`, the fields scene data may set and the methods named
// messages may call; the scene loader and message delivery read only that.
//
//   static void describe(platform::TypeBuilder<Gun>& t) {
//       t.field("damage", &Gun::damage).field("target", &Gun::target);
//       t.message("Shoot", &Gun::Shoot).message("change_gun", &Gun::change_gun);
//   }
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/data_node.h"
#include "platform/core/field_codec.h"
#include "platform/core/result.h"

namespace platform {

// The argument a named message carries: none, an int, a float or a scene object.
using MessageArg = std::variant<std::monostate, int, float, ObjectRef>;

struct FieldInfo {
    std::string name;
    std::string typeName;  // for error messages
    std::function<Status(Component&, const DataNode&, LoadContext&)> read;
};

struct MessageInfo {
    enum class Param { None, Int, Float, Object };
    std::string name;
    Param param = Param::None;
    std::function<void(Component&, const MessageArg&)> call;
};

class TypeInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> make;  // null for abstract bases
    std::vector<FieldInfo> fields;
    std::vector<MessageInfo> messages;
    unsigned hooks = kAllHooks;  // the per-frame hooks (hookBit) the type overrides

    const FieldInfo* field(std::string_view n) const;
    const MessageInfo* message(std::string_view n) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A field scene data may set; `member` may belong to a base of T.
    template <class F, class C>
    TypeBuilder& field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({std::move(name), FieldCodec<F>::typeName(),
                                [member](Component& c, const DataNode& node, LoadContext& ctx) {
                                    return FieldCodec<F>::read(node, static_cast<T&>(c).*member, ctx);
                                }});
        return *this;
    }

    // A method a named message may call: no parameter, or one int, float or ObjectRef.
    template <class R, class C>
    TypeBuilder& message(std::string name, R (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.messages.push_back({std::move(name), MessageInfo::Param::None,
                                  [method](Component& c, const MessageArg&) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }
    template <class R, class C, class A>
    TypeBuilder& message(std::string name, R (C::*method)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::remove_cvref_t<A>;
        info_.messages.push_back({std::move(name), paramOf<Arg>(), [method](Component& c, const MessageArg& a) {
                                      (static_cast<T&>(c).*method)(std::get<Arg>(a));
                                  }});
        return *this;
    }

    // Takes every declaration of a base type (whose describe takes TypeBuilder<Base>&).
    template <class Base>
    TypeBuilder& inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        TypeBuilder<Base> base(info_);
        Base::describe(base);
        return *this;
    }

private:
    template <class A>
    static MessageInfo::Param paramOf() {
        if constexpr (std::is_same_v<A, int>) return MessageInfo::Param::Int;
        else if constexpr (std::is_same_v<A, float>) return MessageInfo::Param::Float;
        else {
            static_assert(std::is_same_v<A, ObjectRef>, "message parameters are int, float or ObjectRef");
            return MessageInfo::Param::Object;
        }
    }
    TypeInfo& info_;
};

// Which per-frame hooks T (or a base between it and Component) overrides: taking the address
// of a hook T never overrides names Component's own member.
template <class T>
constexpr unsigned overriddenHooks() {
    unsigned hooks = 0;
    auto check = [&hooks](auto member, Hook hook) {
        if (!std::is_same_v<decltype(member), void (Component::*)()>) hooks |= hookBit(hook);
    };
    check(&T::onFixedStep, Hook::FixedStep);
    check(&T::onFrame, Hook::Frame);
    check(&T::onLateFrame, Hook::LateFrame);
    check(&T::onGui, Hook::Gui);
    return hooks;
}

template <class T>
concept Describable = requires(TypeBuilder<T>& b) { T::describe(b); };

class Registry {
public:
    // Registers T under `name` with its declaration (T::describe when it has one).
    template <class T>
    const TypeInfo& add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->hooks = overriddenHooks<T>();
        if constexpr (!std::is_abstract_v<T>) info->make = [] { return std::make_unique<T>(); };
        if constexpr (Describable<T>) {
            TypeBuilder<T> b(*info);
            T::describe(b);
        }
        return insert(std::move(info));
    }
    // The registration of T, registering it under its C++ name when it has none.
    template <class T>
    const TypeInfo& ensure() {
        if (const TypeInfo* t = find(typeid(T))) return *t;
        return add<T>(typeid(T).name());
    }
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;

private:
    const TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace platform
