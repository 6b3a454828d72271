// How scene data values become field values: one FieldCodec per field type. Basic types,
// vectors, colours, references to scene objects, components and templates, enums,
// lists of any of these, and plain structs that declare their own fields.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/data_node.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/result.h"

namespace platform {

class GameObject;

// A stored template object, named by its path under assets/templates ("Survival_Map/SM1").
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

// What a field reader may ask of the load in progress.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Resolves `path` to an object of the file being loaded once every object exists.
    virtual void deferReference(std::string path, std::function<Status(GameObject&)> assign) = 0;
    // Fails when no template is stored under `path`.
    virtual Status checkTemplate(const std::string& path) = 0;
};

Status typeMismatch(const std::string& expected, const DataNode& node);

template <class F, class Enable = void>
struct FieldCodec;  // a field type without a codec cannot be declared

template <>
struct FieldCodec<bool> {
    static std::string typeName() { return "bool"; }
    static Status read(const DataNode& n, bool& out, LoadContext&);
};
template <>
struct FieldCodec<int> {
    static std::string typeName() { return "int"; }
    static Status read(const DataNode& n, int& out, LoadContext&);
};
template <>
struct FieldCodec<float> {
    static std::string typeName() { return "float"; }
    static Status read(const DataNode& n, float& out, LoadContext&);
};
template <>
struct FieldCodec<std::string> {
    static std::string typeName() { return "string"; }
    static Status read(const DataNode& n, std::string& out, LoadContext&);
};
template <>
struct FieldCodec<Vec2> {
    static std::string typeName() { return "vector2 [x, y]"; }
    static Status read(const DataNode& n, Vec2& out, LoadContext&);
};
template <>
struct FieldCodec<Vec3> {
    static std::string typeName() { return "vector3 [x, y, z]"; }
    static Status read(const DataNode& n, Vec3& out, LoadContext&);
};
template <>
struct FieldCodec<Quat> {
    static std::string typeName() { return "rotation [pitch, yaw, roll] in degrees"; }
    static Status read(const DataNode& n, Quat& out, LoadContext&);
};
template <>
struct FieldCodec<Color> {
    static std::string typeName() { return "colour [r, g, b(, a)] or \"#rrggbb(aa)\""; }
    static Status read(const DataNode& n, Color& out, LoadContext&);
};
template <>
struct FieldCodec<ObjectRef> {
    static std::string typeName() { return "object path"; }
    static Status read(const DataNode& n, ObjectRef& out, LoadContext& ctx);
};
template <>
struct FieldCodec<TemplateRef> {
    static std::string typeName() { return "template path"; }
    static Status read(const DataNode& n, TemplateRef& out, LoadContext& ctx);
};

// Enumerations are stored as their integer value.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string typeName() { return "enum (int)"; }
    static Status read(const DataNode& n, E& out, LoadContext& ctx) {
        int v = 0;
        Status s = FieldCodec<int>::read(n, v, ctx);
        if (s) out = static_cast<E>(v);
        return s;
    }
};

// A component on the object at a path; the object must carry one.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string typeName() { return "object path (with a component)"; }
    static Status read(const DataNode& n, Ref<T>& out, LoadContext& ctx);  // defined in object_templates.h
};

template <class F>
Status readListElement(const DataNode& n, std::size_t i, F& out, LoadContext& ctx) {
    Status s = FieldCodec<F>::read(n.at(i), out, ctx);
    if (!s) return fail("element " + std::to_string(i) + ": " + s.error());
    return s;
}

template <class F>
struct FieldCodec<std::vector<F>> {
    static std::string typeName() { return "list of " + FieldCodec<F>::typeName(); }
    static Status read(const DataNode& n, std::vector<F>& out, LoadContext& ctx) {
        if (!n.isArray()) return typeMismatch(typeName(), n);
        out.clear();
        out.resize(n.size());  // sized first: deferred references keep element addresses
        for (std::size_t i = 0; i < n.size(); ++i) {
            if constexpr (std::is_same_v<F, bool>) {
                bool b = false;
                if (Status s = readListElement(n, i, b, ctx); !s) return s;
                out[i] = b;
            } else {
                if (Status s = readListElement(n, i, out[i], ctx); !s) return s;
            }
        }
        return {};
    }
};

// Plain structs (price rows, presets) declare their fields like components do:
//   static void describe(platform::StructBuilder<Row>& s) { s.field("price", &Row::price); }
template <class S>
class StructBuilder {
public:
    struct Entry {
        std::string name;
        std::function<Status(S&, const DataNode&, LoadContext&)> read;
    };
    template <class F>
    StructBuilder& field(std::string name, F S::*member) {
        entries.push_back({std::move(name), [member](S& s, const DataNode& n, LoadContext& ctx) {
                               return FieldCodec<F>::read(n, s.*member, ctx);
                           }});
        return *this;
    }
    std::vector<Entry> entries;
};

template <class S>
concept DescribedStruct = std::is_class_v<S> && requires(StructBuilder<S>& b) { S::describe(b); };

template <class S>
struct FieldCodec<S, std::enable_if_t<DescribedStruct<S>>> {
    static std::string typeName() { return "object"; }
    static Status read(const DataNode& n, S& out, LoadContext& ctx) {
        if (!n.isObject()) return typeMismatch("object", n);
        static const StructBuilder<S> layout = [] { StructBuilder<S> b; S::describe(b); return b; }();
        std::string error;
        n.forEachMember([&](const std::string& name, DataNode value) {
            if (!error.empty()) return;
            for (const auto& e : layout.entries) {
                if (e.name != name) continue;
                if (Status s = e.read(out, value, ctx); !s) error = "'" + name + "': " + s.error();
                return;
            }
            error = "unknown field '" + name + "'";
        });
        if (!error.empty()) return fail(error);
        return {};
    }
};

}  // namespace platform
