/*
 * Answers questions about one parsed JSON value through an untyped pointer, which each method
 * casts back to the library's type. Callers test the kind first and then read; lookups return
 * further views into the same document, so nothing is copied except by the scalar reads.
 */
#include "platform/core/data_node.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace platform {

namespace {
using Json = nlohmann::ordered_json;
// The pointer must come from an ordered_json; the plain json is a different type, and the cast
// cannot detect a mix-up.
const Json& json(const void* value) { return *static_cast<const Json*>(value); }
}  // namespace

bool DataNode::isNull() const { return json(value_).is_null(); }
bool DataNode::isBool() const { return json(value_).is_boolean(); }
bool DataNode::isInteger() const {
    const Json& v = json(value_);
    if (v.is_number_integer()) return true;
    if (!v.is_number_float()) return false;
    double d = v.get<double>();
    return std::isfinite(d) && d == std::floor(d);
}
bool DataNode::isNumber() const { return json(value_).is_number(); }
bool DataNode::isString() const { return json(value_).is_string(); }
bool DataNode::isArray() const { return json(value_).is_array(); }
bool DataNode::isObject() const { return json(value_).is_object(); }
std::string DataNode::kindName() const {
    const Json& v = json(value_);
    if (v.is_number_integer()) return "integer";
    if (v.is_number()) return "number";
    return v.type_name();
}

bool DataNode::asBool() const { return json(value_).get<bool>(); }
std::int64_t DataNode::asInteger() const {
    const Json& v = json(value_);
    if (v.is_number_float()) return static_cast<std::int64_t>(v.get<double>());
    return v.get<std::int64_t>();
}
double DataNode::asNumber() const { return json(value_).get<double>(); }
// The reference points into the parsed document and lives only as long as it.
const std::string& DataNode::asString() const { return json(value_).get_ref<const std::string&>(); }

std::size_t DataNode::size() const { return json(value_).size(); }
// The index is not checked, so it must be below size().
DataNode DataNode::at(std::size_t index) const { return DataNode(&json(value_)[index]); }

std::optional<DataNode> DataNode::member(std::string_view name) const {
    const Json& v = json(value_);
    if (!v.is_object()) return std::nullopt;
    auto it = v.find(name);
    if (it == v.end()) return std::nullopt;
    return DataNode(&*it);
}

void DataNode::forEachMember(const std::function<void(const std::string&, DataNode)>& fn) const {
    const Json& v = json(value_);
    if (!v.is_object()) return;
    for (auto it = v.begin(); it != v.end(); ++it) fn(it.key(), DataNode(&it.value()));
}

}  // namespace platform
