// Compact JSON writer and the parsed-object reader behind readRecordJson (nlohmann-json).
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/codec/codec.h"
#include "platform/codec/utf8.h"

namespace platform::codec {

// --- Writer -------------------------------------------------------------------------------

namespace {

void appendHex4(std::string& out, unsigned code) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(code >> shift) & 0xF]);
}

void appendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = utf8::next(text, pos);
        switch (cp) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            // JSON allows this character unescaped; the escape keeps a literal '<' out of the
            // text, and a parser reads back the same character.
            case '<': appendHex4(out, cp); break;
            default:
                if (cp >= 0x20 && cp <= 0x7E) {
                    out.push_back(static_cast<char>(cp));
                } else if (cp < 0x10000) {
                    appendHex4(out, cp);
                } else {  // UTF-16 surrogate pair
                    appendHex4(out, 0xD800 + ((cp - 0x10000) >> 10));
                    appendHex4(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
                }
        }
    }
    out.push_back('"');
}

}  // namespace

// Keeps the first error, which is the cause of later ones. Once it is set the writing methods do
// nothing, and finish reports it.
void CompactJsonWriter::setError(std::string message) {
    if (!error_) error_ = "JSON writer: " + std::move(message);
}

// Gate for every value and opening bracket: it uses up the pending key or writes the array comma,
// and false tells the caller to write nothing. The done_ test must precede the empty-stack test,
// because the stack is also empty after a complete top-level value.
bool CompactJsonWriter::beforeValue() {
    if (error_) return false;
    if (done_) {
        setError("a second top-level value");
        return false;
    }
    if (stack_.empty()) return true;
    if (stack_.back() == Frame::Object) {
        if (!keyPending_) {
            setError("a value inside an object without a key");
            return false;
        }
        keyPending_ = false;
    } else {
        if (!first_) out_.push_back(',');
        first_ = false;
    }
    return true;
}

// A container is a value of its parent, so the parent's comma or key is settled before first_ is
// reset for the new level. Up to kMaxDepth containers may be open at once.
void CompactJsonWriter::open(Frame frame, char bracket) {
    if (!beforeValue()) return;
    if (stack_.size() >= kMaxDepth) {
        setError("nesting depth " + std::to_string(stack_.size() + 1) + " exceeds the limit of " +
                 std::to_string(kMaxDepth));
        return;
    }
    stack_.push_back(frame);
    out_.push_back(bracket);
    first_ = true;
}

// One first_ flag serves all levels. Closing sets it to false because the parent now holds at
// least this container: in [[],1] that is what puts the comma before the 1.
void CompactJsonWriter::close(Frame frame, char bracket) {
    if (error_) return;
    if (stack_.empty() || stack_.back() != frame) return setError("an end without its matching begin");
    if (keyPending_) return setError("a key without a value");
    stack_.pop_back();
    out_.push_back(bracket);
    first_ = false;
    done_ = stack_.empty();
}

void CompactJsonWriter::beginObject() { open(Frame::Object, '{'); }
void CompactJsonWriter::endObject() { close(Frame::Object, '}'); }
void CompactJsonWriter::beginArray() { open(Frame::Array, '['); }
void CompactJsonWriter::endArray() { close(Frame::Array, ']'); }

// Writes the member's comma itself, so beforeValue adds none inside an object. Repeated names are
// not detected.
void CompactJsonWriter::key(std::string_view name) {
    if (error_) return;
    if (stack_.empty() || stack_.back() != Frame::Object) return setError("a key outside an object");
    if (keyPending_) return setError("a key without a value");
    if (!first_) out_.push_back(',');
    first_ = false;
    appendQuoted(out_, name);
    out_.push_back(':');
    keyPending_ = true;
}

void CompactJsonWriter::value(std::int32_t number) {
    if (!beforeValue()) return;
    out_ += std::to_string(number);
    done_ = stack_.empty();
}

void CompactJsonWriter::value(bool flag) {
    if (!beforeValue()) return;
    out_ += flag ? "true" : "false";
    done_ = stack_.empty();
}

void CompactJsonWriter::value(const std::optional<std::string>& text) {
    if (!text) {
        if (!beforeValue()) return;
        out_ += "null";
        done_ = stack_.empty();
        return;
    }
    // The explicit view selects the text overload; a plain std::string would convert equally well
    // to the view and to the optional.
    value(std::string_view(*text));
}

void CompactJsonWriter::value(std::string_view text) {
    if (!beforeValue()) return;
    appendQuoted(out_, text);
    done_ = stack_.empty();
}

// Fails after any misuse, when nothing was written, or while a container is open. The text is
// moved out, so it can be taken only once.
Result<std::string> CompactJsonWriter::finish() {
    if (error_) return fail(*error_);
    if (!done_) return fail("JSON writer: the value is not complete");
    return std::move(out_);
}

// --- Reader -------------------------------------------------------------------------------

namespace detail {

using Json = nlohmann::json;

struct JsonObjectReader::Impl {
    Json object;

    // The pointer refers into object and lives no longer than it. Null means the member is absent;
    // a member holding JSON null gives a non-null pointer.
    const Json* find(std::string_view name) const {
        const auto it = object.find(std::string(name));
        return it == object.end() ? nullptr : &*it;
    }
};

namespace {

std::string memberPrefix(std::string_view name) { return "member '" + std::string(name) + "'"; }

std::string elementPrefix(std::string_view name, std::size_t index) {
    return memberPrefix(name) + " element " + std::to_string(index);
}

// Empty when `j` converts to a 32-bit integer (stored in out), else the reason.
std::string toInt32(const Json& j, std::int32_t& out) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    const auto outOfRange = [&] { return "number " + j.dump() + " is outside the 32-bit integer range"; };
    // The parser stores non-negative integers as unsigned, negative ones as signed, and numbers
    // with a fraction or exponent as double, so each form has its own check. 3000000000 fails in
    // the unsigned case, while 1e3 arrives as a double and is accepted as 1000.
    switch (j.type()) {
        case Json::value_t::number_integer: {
            const auto v = j.get<std::int64_t>();
            if (v < kMin || v > kMax) return outOfRange();
            out = static_cast<std::int32_t>(v);
            return {};
        }
        case Json::value_t::number_unsigned: {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(kMax)) return outOfRange();
            out = static_cast<std::int32_t>(v);
            return {};
        }
        case Json::value_t::number_float: {
            const auto v = j.get<double>();
            // Tested before the range, so 2.5 is reported as not an integer. Both 32-bit limits
            // are exact in a double, so the range test below does not round.
            if (std::trunc(v) != v) return "expected an integer, got " + j.dump();
            if (v < kMin || v > kMax) return outOfRange();
            out = static_cast<std::int32_t>(v);
            return {};
        }
        default:
            return std::string("expected an integer, got ") + j.type_name();
    }
}

std::string toBool(const Json& j, bool& out) {
    if (!j.is_boolean()) return std::string("expected true or false, got ") + j.type_name();
    out = j.get<bool>();
    return {};
}

// Reads an array member element by element into a new vector, then replaces `out`.
template <class T, class Convert>
Status readArray(const Json* member, std::string_view name, std::vector<T>& out, Convert convert) {
    // An absent member is a success that leaves out as it was, so the caller's default stands. A
    // failing element also leaves it untouched, since only the finished vector is moved in.
    if (!member) return {};
    if (!member->is_array())
        return fail(memberPrefix(name) + ": expected an array, got " + member->type_name());
    std::vector<T> values(member->size());
    for (std::size_t i = 0; i < member->size(); ++i) {
        // Converted through a local because std::vector<bool> has no real bool elements that a
        // bool& could bind to.
        T value{};
        if (auto why = convert((*member)[i], value); !why.empty()) return fail(elementPrefix(name, i) + ": " + why);
        values[i] = value;
    }
    out = std::move(values);
    return {};
}

}  // namespace

// These members are defined here, where Impl is complete, because destroying a unique_ptr needs
// the full type. A moved-from reader has no Impl and must not be read.
JsonObjectReader::JsonObjectReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
JsonObjectReader::JsonObjectReader(JsonObjectReader&&) noexcept = default;
JsonObjectReader& JsonObjectReader::operator=(JsonObjectReader&&) noexcept = default;
JsonObjectReader::~JsonObjectReader() = default;

Result<JsonObjectReader> JsonObjectReader::parse(std::string_view text) {
    // Remembers the top-level member being parsed, so that a syntax error can name it.
    std::string member;
    // Depth 1 is the inside of the top-level object. A key there sets the name, and the end of its
    // value, plain or nested, clears it; deeper keys are ignored, so an error inside {"a":{"b":?}}
    // names a. Returning true keeps every parsed value.
    const auto track = [&member](int depth, Json::parse_event_t event, Json& parsed) {
        if (depth == 1) {
            if (event == Json::parse_event_t::key) member = parsed.get<std::string>();
            else if (event == Json::parse_event_t::value || event == Json::parse_event_t::array_end ||
                     event == Json::parse_event_t::object_end)
                member.clear();
        }
        return true;
    };
    auto impl = std::make_unique<Impl>();
    try {
        impl->object = Json::parse(text.begin(), text.end(), track);
    } catch (const Json::exception& e) {  // syntax errors, and numbers too large for a double
        std::string what = e.what();
        // The library's messages start with a bracketed exception name and number; only the text
        // after that is passed on.
        if (const auto cut = what.find("] "); cut != std::string::npos) what.erase(0, cut + 2);
        return fail("record JSON" + (member.empty() ? std::string() : ", " + memberPrefix(member)) + ": " + what);
    }
    if (!impl->object.is_object())
        return fail(std::string("record JSON: expected an object, got ") + impl->object.type_name());
    return JsonObjectReader(std::move(impl));
}

// Absence is not an error, so callers can fill out with a default first. On a wrong type or range,
// out keeps its old value.
Status JsonObjectReader::read(std::string_view name, std::int32_t& out) const {
    const Json* member = impl_->find(name);
    if (!member) return {};
    std::int32_t value = 0;
    if (auto why = toInt32(*member, value); !why.empty()) return fail(memberPrefix(name) + ": " + why);
    out = value;
    return {};
}

Status JsonObjectReader::read(std::string_view name, bool& out) const {
    const Json* member = impl_->find(name);
    if (!member) return {};
    bool value = false;
    if (auto why = toBool(*member, value); !why.empty()) return fail(memberPrefix(name) + ": " + why);
    out = value;
    return {};
}

Status JsonObjectReader::read(std::string_view name, std::optional<std::string>& out) const {
    const Json* member = impl_->find(name);
    if (!member) return {};
    // Here null is a real value that clears out, unlike an absent member, which leaves it alone.
    if (member->is_null()) {
        out.reset();
    } else if (member->is_string()) {
        out = member->get<std::string>();
    } else {
        return fail(memberPrefix(name) + ": expected a string or null, got " + member->type_name());
    }
    return {};
}

Status JsonObjectReader::read(std::string_view name, std::vector<std::int32_t>& out) const {
    return readArray(impl_->find(name), name, out, toInt32);
}

Status JsonObjectReader::read(std::string_view name, std::vector<bool>& out) const {
    return readArray(impl_->find(name), name, out, toBool);
}

}  // namespace detail

// --- String maps ---------------------------------------------------------------------------

Result<std::vector<std::pair<std::string, std::string>>> readStringMap(std::string_view json) {
    // The ordered type keeps the members in text order, where the plain one would sort them by
    // name. With exceptions off, bad syntax comes back as a discarded value.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(json, nullptr, false);
    if (doc.is_discarded()) return fail("not well-formed JSON");
    if (!doc.is_object()) return fail("not a JSON object");
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [key, value] : doc.items()) {
        // One member of another kind fails the whole map; no partial result is returned.
        if (!value.is_string()) return fail("the member \"" + key + "\" is not a string");
        out.emplace_back(key, value.get<std::string>());
    }
    return out;
}

}  // namespace platform::codec
