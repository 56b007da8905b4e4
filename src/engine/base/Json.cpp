/*
 * Converts between JSON text and the value tree, with the nlohmann library's parser and writer at
 * the two ends. Parsing sends events to a builder, which puts each value straight into its place
 * in the tree. Dumping goes through a copy in the library's own type. Objects are plain lists of
 * members, so lookups walk them in order.
 */
#include "engine/base/Json.h"

#include <nlohmann/json.hpp>

#include "engine/base/Error.h"

namespace Engine {
namespace {

nlohmann::ordered_json ToLibraryValue(const Json& json) {
    if (const auto* elements = json.Get<Json::Array>()) {
        auto array = nlohmann::ordered_json::array();
        for (const Json& element : *elements) {
            array.push_back(ToLibraryValue(element));
        }
        return array;
    }
    if (const auto* members = json.Get<Json::Members>()) {
        auto object = nlohmann::ordered_json::object();
        for (const auto& [name, member] : *members) {
            // Appending to the underlying vector skips the library's search for an equal name, so
            // repeated names are kept and large objects stay linear.
            object.get_ref<nlohmann::ordered_json::object_t&>().emplace_back(name, ToLibraryValue(member));
        }
        return object;
    }
    if (const auto* text = json.Get<std::string>()) {
        return *text;
    }
    if (const auto* whole = json.Get<int64_t>()) {
        return *whole;
    }
    if (const auto* real = json.Get<double>()) {
        return *real;
    }
    if (const auto* flag = json.Get<bool>()) {
        return *flag;
    }
    return nullptr;
}

}  // namespace

/// Builds a value from the parser's events.
class Json::Builder final : public nlohmann::json::json_sax_t {
public:
    bool null() override { return Add({}); }
    bool boolean(bool flag) override { return Add(flag); }
    bool number_integer(int64_t number) override { return Add(number); }
    bool number_float(double number, const std::string&) override { return Add(number); }
    bool string(std::string& text) override { return Add(std::move(text)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(size_t) override { return Open(Members()); }
    bool start_array(size_t) override { return Open(Array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool number_unsigned(uint64_t number) override {
        // The parser reports whole numbers without a minus sign here. Up to 9223372036854775807
        // they stay exact; one more becomes a double.
        return number <= INT64_MAX ? Add(number) : Add(static_cast<double>(number));
    }

    bool key(std::string& name) override {
        // The null added here is the slot that the next value fills. A repeated name gets a second
        // member, and Find returns the first.
        std::get<Members>(open.back()->value).emplace_back(std::move(name), Json());
        return true;
    }

    bool parse_error(size_t, const std::string&, const nlohmann::json::exception& error) override {
        const std::string_view text = error.what();
        // Cuts the library's bracketed error id and keeps the position and reason. Throwing ends
        // the parse, so Parse needs no result check.
        Throw("{}", text.substr(text.find("] ") + 2));
    }

    Json root;

private:
    Json& NextSlot() {
        if (open.empty()) {
            return root;
        }
        auto* members = std::get_if<Members>(&open.back()->value);
        // In an object the key event has just added the last member; in an array a new element is
        // made.
        return members ? members->back().second : open.back()->Append({});
    }

    bool Add(Json element) {
        NextSlot() = std::move(element);
        return true;
    }

    bool Open(Json container) {
        // With 256 containers open, the next one throws, whether it is empty or not.
        if (open.size() == kMaxDepth) {
            Throw("values are nested more than {} deep", kMaxDepth);
        }
        open.push_back(&(NextSlot() = std::move(container)));
        return true;
    }

    bool Close() {
        open.pop_back();
        return true;
    }

    // The containers not yet closed, outermost first. Only the innermost one gains elements, so no
    // vector that holds a container on this list can grow and leave its pointer dangling.
    std::vector<Json*> open;
};

Json::Json() = default;
Json::Json(bool value) : value(value) {}
Json::Json(double value) : value(value) {}
// Without this overload a string literal would convert to bool. The pointer must not be null.
Json::Json(const char* value) : value(std::string(value)) {}
Json::Json(std::string_view value) : value(std::string(value)) {}
Json::Json(std::string value) : value(std::move(value)) {}
Json::Json(Array value) : value(std::move(value)) {}
Json::Json(Members value) : value(std::move(value)) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json& Json::operator=(const Json&) = default;
Json& Json::operator=(Json&&) noexcept = default;
Json::~Json() = default;

Json Json::Parse(std::string_view text) {
    Builder builder;
    // The last two flags reject text after the value and skip comments.
    nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, true);
    return std::move(builder.root);
}

std::string Json::Dump() const {
    return ToLibraryValue(*this).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const Json* Json::Find(std::string_view name) const {
    if (const auto* members = Get<Members>()) {
        for (const Member& member : *members) {
            if (member.first == name) {
                return &member.second;
            }
        }
    }
    return nullptr;
}

Json& Json::operator[](std::string_view name) {
    if (const Json* present = Find(name)) {
        return const_cast<Json&>(*present);
    }
    if (!Get<Members>()) {
        value = Members();
    }
    // Adding a member may move the others, so references from earlier calls do not outlast it.
    return std::get<Members>(value).emplace_back(name, Json()).second;
}

Json& Json::Append(Json element) {
    if (!Get<Array>()) {
        value = Array();
    }
    // The element was taken by value, so an array can append a copy of itself or of one of its own
    // elements.
    return std::get<Array>(value).emplace_back(std::move(element));
}

}  // namespace Engine
