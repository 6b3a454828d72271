// A read-only view of one value of scene data (a parsed JSON file), so component field
// readers never see the JSON library itself: not even its declarations, which only the .cpp
// files of platform/core include.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class SceneLoader;

class DataNode {
public:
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

private:
    // Nodes are made only by the scene loader and by nodes themselves: these are the only
    // sources that include the JSON library, whose value type no header names.
    friend class SceneLoader;
    explicit DataNode(const void* value) : value_(value) {}
    const void* value_;  // a value of a parsed scene file (nlohmann::ordered_json), outliving the node
};

}  // namespace platform
