/*
 * Answers questions about one parsed JSON value by passing them to the nlohmann value that the
 * node points to. The is... tests tell which as... getter fits, and the getters rely on that,
 * since the library throws on a wrong kind. Child nodes point into the same document, so it must
 * outlive them all.
 */
#include "platform/core/data_node.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace platform {

bool DataNode::isNull() const { return value_->is_null(); }
bool DataNode::isBool() const { return value_->is_boolean(); }
// A float with a whole value counts too: 3.0 passes and 3.5 does not. The isfinite test is needed
// because infinity equals its own floor.
bool DataNode::isInteger() const {
    if (value_->is_number_integer()) return true;
    if (!value_->is_number_float()) return false;
    double d = value_->get<double>();
    return std::isfinite(d) && d == std::floor(d);
}
bool DataNode::isNumber() const { return value_->is_number(); }
bool DataNode::isString() const { return value_->is_string(); }
bool DataNode::isArray() const { return value_->is_array(); }
bool DataNode::isObject() const { return value_->is_object(); }
std::string DataNode::kindName() const {
    // Tested before is_number, which is also true for integers. 3.0 is called "number" here
    // although isInteger accepts it.
    if (value_->is_number_integer()) return "integer";
    if (value_->is_number()) return "number";
    return value_->type_name();
}

bool DataNode::asBool() const { return value_->get<bool>(); }
std::int64_t DataNode::asInteger() const {
    if (value_->is_number_float()) return static_cast<std::int64_t>(value_->get<double>());
    return value_->get<std::int64_t>();
}
double DataNode::asNumber() const { return value_->get<double>(); }
// The reference points into the parsed document and lives no longer than that string does.
const std::string& DataNode::asString() const { return value_->get_ref<const std::string&>(); }

std::size_t DataNode::size() const { return value_->size(); }
// The index is not checked and must be below size().
DataNode DataNode::at(std::size_t index) const { return DataNode((*value_)[index]); }

// A missing member and a non-object both give nullopt, while a member written as null gives a node
// whose isNull is true.
std::optional<DataNode> DataNode::member(std::string_view name) const {
    if (!value_->is_object()) return std::nullopt;
    auto it = value_->find(name);
    if (it == value_->end()) return std::nullopt;
    return DataNode(*it);
}

void DataNode::forEachMember(const std::function<void(const std::string&, DataNode)>& fn) const {
    if (!value_->is_object()) return;
    for (auto it = value_->begin(); it != value_->end(); ++it) fn(it.key(), DataNode(it.value()));
}

}  // namespace platform
