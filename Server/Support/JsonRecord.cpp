/*
 * Checks JSON from outside with simdjson and copies its top-level members into a map that outlives
 * the parser. The getters then look members up by name, telling a missing one, which has a
 * default, from one of the wrong type, which throws.
 */
#include "Server/Support/JsonRecord.h"

#include <simdjson.h>

namespace Tavrin::Server {
namespace {

// The object lives in the thread's parser, until the next call.
std::optional<simdjson::dom::object> ParseObject(std::string_view json) {
    thread_local simdjson::dom::parser parser;
    // Runs once for each thread, to replace the parser's default depth limit; later documents may
    // enlarge its buffers, but the depth stays.
    if (parser.max_depth() != JsonRecord::MaxDepth && parser.allocate(json.size(), JsonRecord::MaxDepth))
        throw std::bad_alloc();

    simdjson::dom::object object;
    if (json.empty() || parser.parse(json.data(), json.size()).get(object))
        return std::nullopt;
    return object;
}

} // namespace

std::optional<JsonRecord> JsonRecord::Parse(std::string_view json) {
    const std::optional<simdjson::dom::object> object = ParseObject(json);
    if (!object)
        return std::nullopt;

    JsonRecord record;
    for (const auto [name, element] : *object) {
        // Booleans, nulls, arrays and objects leave this empty, so the member counts as present
        // but throws when it is read.
        Value value;
        if (element.is_string())
            value = std::string(element.get_string().value());
        else if (element.is_int64())
            value = element.get_int64().value();
        else if (element.is_number())
            value = element.get_double().value();
        // Of members with the same name the last one wins.
        record.members.insert_or_assign(std::string(name), std::move(value));
    }
    return record;
}

bool JsonRecord::IsObject(std::string_view json) {
    return ParseObject(json).has_value();
}

template <typename T>
const T* JsonRecord::Find(std::string_view name) const {
    const auto member = members.find(name);
    if (member == members.end())
        return nullptr;
    if (!std::holds_alternative<T>(member->second))
        throw Mistyped(std::string(name));
    return &std::get<T>(member->second);
}

const std::string& JsonRecord::Text(std::string_view name) const {
    static const std::string empty;
    const auto* text = Find<std::string>(name);
    return text ? *text : empty;
}

std::int64_t JsonRecord::Integer(std::string_view name) const {
    const auto* integer = Find<std::int64_t>(name);
    return integer ? *integer : 0;
}

std::optional<double> JsonRecord::Number(std::string_view name) const {
    const auto member = members.find(name);
    if (member == members.end())
        return std::nullopt;
    const auto* fraction = std::get_if<double>(&member->second);
    // Integers are widened, and a member that is no number makes Integer throw.
    return fraction ? *fraction : static_cast<double>(Integer(name));
}

} // namespace Tavrin::Server
