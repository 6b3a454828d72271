/*
 * Turns scene data nodes into typed field values, reporting failure through a Status. Each reader
 * checks the node's kind and leaves the target untouched until the node is accepted, so a failed
 * read keeps the old value. Vectors, rotations and colour lists share one bounded float reader.
 * Object references are the exception in timing: the reader only queues an assignment with the
 * load context, which makes it later.
 */
#include "platform/core/field_codec.h"

#include <cmath>
#include <limits>

namespace platform {

Status typeMismatch(const std::string& expected, const DataNode& node) {
    return fail("expected " + expected + ", got " + node.kindName());
}

namespace {

// `out` must have room for maxCount floats. Entries past the node's length keep what the caller
// put there, and a bad element leaves the earlier ones already written, so callers pass a local
// array and copy it on success.
Status readFloats(const DataNode& n, float* out, std::size_t minCount, std::size_t maxCount, const std::string& what) {
    if (!n.isArray() || n.size() < minCount || n.size() > maxCount) return typeMismatch(what, n);
    for (std::size_t i = 0; i < n.size(); ++i) {
        DataNode e = n.at(i);
        if (!e.isNumber()) return fail("element " + std::to_string(i) + ": expected a number, got " + e.kindName());
        out[i] = static_cast<float>(e.asNumber());
    }
    return {};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each pair of digits becomes one channel from 0 to 1, and alpha stays 1 when its pair is absent:
// "#ff8000" gives 255/255, 128/255, 0/255 and 1.
Status readHexColour(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return fail("bad hex digit in colour \"" + s + "\"");
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return {};
}

}  // namespace

Status FieldCodec<bool>::read(const DataNode& n, bool& out, LoadContext&) {
    if (!n.isBool()) return typeMismatch(typeName(), n);
    out = n.asBool();
    return {};
}

Status FieldCodec<int>::read(const DataNode& n, int& out, LoadContext&) {
    if (!n.isInteger()) return typeMismatch("an integer", n);
    std::int64_t v = n.asInteger();
    // Checked while still 64 bits wide, since the cast below would otherwise turn 3000000000 into
    // some unrelated int.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return fail("integer " + std::to_string(v) + " is out of range");
    out = static_cast<int>(v);
    return {};
}

Status FieldCodec<float>::read(const DataNode& n, float& out, LoadContext&) {
    if (!n.isNumber()) return typeMismatch("a number", n);
    out = static_cast<float>(n.asNumber());
    return {};
}

Status FieldCodec<std::string>::read(const DataNode& n, std::string& out, LoadContext&) {
    if (!n.isString()) return typeMismatch(typeName(), n);
    out = n.asString();
    return {};
}

Status FieldCodec<Vec2>::read(const DataNode& n, Vec2& out, LoadContext&) {
    float v[2];
    Status s = readFloats(n, v, 2, 2, typeName());
    if (s) out = {v[0], v[1]};
    return s;
}

Status FieldCodec<Vec3>::read(const DataNode& n, Vec3& out, LoadContext&) {
    float v[3];
    Status s = readFloats(n, v, 3, 3, typeName());
    if (s) out = {v[0], v[1], v[2]};
    return s;
}

Status FieldCodec<Quat>::read(const DataNode& n, Quat& out, LoadContext&) {
    float v[3];
    Status s = readFloats(n, v, 3, 3, typeName());
    if (s) out = Quat::euler(v[0], v[1], v[2]);
    return s;
}

Status FieldCodec<Color>::read(const DataNode& n, Color& out, LoadContext&) {
    if (n.isString()) return readHexColour(n.asString(), out);
    // Alpha starts at 1 so that a three-element list gives an opaque colour.
    float v[4] = {1, 1, 1, 1};
    Status s = readFloats(n, v, 3, 4, typeName());
    if (s) out = {v[0], v[1], v[2], v[3]};
    return s;
}

Status FieldCodec<ObjectRef>::read(const DataNode& n, ObjectRef& out, LoadContext& ctx) {
    if (n.isNull()) {
        out.reset();
        return {};
    }
    if (!n.isString()) return typeMismatch(typeName(), n);
    // The callback keeps a reference to the field and runs after this function has returned, so
    // the field must not move or die before the load resolves its references. Success here means
    // only that the path was queued.
    ctx.deferReference(n.asString(), [&out](GameObject& o) -> Status {
        out = ObjectRef(&o);
        return {};
    });
    return {};
}

Status FieldCodec<TemplateRef>::read(const DataNode& n, TemplateRef& out, LoadContext& ctx) {
    if (n.isNull()) {
        out = {};
        return {};
    }
    if (!n.isString()) return typeMismatch(typeName(), n);
    // Checking during the load makes a missing template fail here rather than at first use; only
    // the path is stored.
    if (Status s = ctx.checkTemplate(n.asString()); !s) return s;
    out.path = n.asString();
    return {};
}

}  // namespace platform
