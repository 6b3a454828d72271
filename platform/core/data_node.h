// A read-only view of one value of scene data (a parsed JSON file), so component field
// readers never see the JSON library itself.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class DataNode {
public:
    explicit DataNode(const nlohmann::ordered_json& value) : value_(&value) {}

    bool isNull() const;
    bool isBool() const;
    bool isInteger() const;  // a number without fraction
    bool isNumber() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;
    // The JSON kind in words, for error messages ("string", "array", ...).
    std::string kindName() const;

    bool asBool() const;
    std::int64_t asInteger() const;
    double asNumber() const;
    const std::string& asString() const;

    std::size_t size() const;                 // elements of an array, members of an object
    DataNode at(std::size_t index) const;     // array element
    std::optional<DataNode> member(std::string_view name) const;
    // Calls fn for each member of an object, in file order.
    void forEachMember(const std::function<void(const std::string&, DataNode)>& fn) const;

    const nlohmann::ordered_json& json() const { return *value_; }

private:
    const nlohmann::ordered_json* value_;
};

}  // namespace platform
