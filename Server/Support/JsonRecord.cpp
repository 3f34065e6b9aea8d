#include "Server/Support/JsonRecord.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace Tavrin::Server {

class JsonRecord::Reader final : public nlohmann::json::json_sax_t {
public:
    explicit Reader(JsonRecord& record) : record(record) {}

    bool null() override { return Keep(std::monostate{}); }
    bool boolean(bool) override { return Keep(std::monostate{}); }
    bool binary(binary_t&) override { return false; }
    bool string(string_t& value) override { return Keep(std::move(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Keep(value); }
    bool number_integer(number_integer_t value) override { return Keep(value); }
    bool number_unsigned(number_unsigned_t value) override {
        constexpr number_unsigned_t Largest = std::numeric_limits<std::int64_t>::max();
        return Keep(static_cast<std::int64_t>(std::min(value, Largest)));
    }

    bool key(string_t& value) override {
        if (depth == 1)
            name = value;
        return true;
    }

    bool start_object(std::size_t) override { return (depth == 0 || Keep(std::monostate{})) && ++depth <= MaxDepth; }
    bool start_array(std::size_t) override { return Keep(std::monostate{}) && ++depth <= MaxDepth; }
    bool end_object() override { return depth-- > 0; }
    bool end_array() override { return depth-- > 0; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override { return false; }

private:
    // Stops the parse at a value that stands outside any object.
    template <typename T>
    bool Keep(T&& value) {
        if (depth == 1)
            record.members[name] = std::forward<T>(value);
        return depth > 0;
    }

    JsonRecord& record;
    std::string name;
    int depth = 0;
};

std::optional<JsonRecord> JsonRecord::Parse(std::string_view json) {
    // The parser would take a zero byte for the end of the text and ignore what follows.
    if (json.find('\0') != std::string_view::npos)
        return std::nullopt;

    JsonRecord record;
    Reader reader(record);
    if (!nlohmann::json::sax_parse(json, &reader))
        return std::nullopt;
    return record;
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
    return fraction ? *fraction : static_cast<double>(Integer(name));
}

} // namespace Tavrin::Server
