#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace Tavrin::Server {

// The top-level members of a JSON object that came from outside. Nested values are checked and dropped.
// A missing member reads as empty or zero.
class JsonRecord {
public:
    // Thrown on reading a member as a type that it does not have.
    struct Mistyped : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    static constexpr std::size_t MaxDepth = 32;

    // Nothing unless `json` is one well-formed object in UTF-8, nested no deeper than MaxDepth.
    static std::optional<JsonRecord> Parse(std::string_view json);

    // Whether Parse would succeed.
    static bool IsObject(std::string_view json);

    const std::string& Text(std::string_view name) const;
    std::int64_t Integer(std::string_view name) const;
    std::optional<double> Number(std::string_view name) const;

private:
    using Value = std::variant<std::monostate, std::string, std::int64_t, double>;

    template <typename T>
    const T* Find(std::string_view name) const;

    std::map<std::string, Value, std::less<>> members;
};

} // namespace Tavrin::Server
