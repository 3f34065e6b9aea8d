#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Server {

// A JSON value on its way out, held as finished text: members keep their order, and a value that is cached can be put
// into many answers for the price of a copy.
class Json {
public:
    struct Member;

    Json(std::string_view value);
    Json(const std::string& value) : Json(std::string_view(value)) {}
    Json(const char* value) : Json(std::string_view(value)) {}
    Json(bool value) : text(value ? "true" : "false") {}
    template <std::integral T>
    Json(T value) : text(std::to_string(value)) {}
    Json(const std::vector<Json>& elements);

    static Json Object(std::initializer_list<Member> members);

    std::string Text() && { return std::move(text); }

private:
    Json() = default;

    std::string text;
};

struct Json::Member {
    const char* name; // written as it stands, so it must need no escaping
    Json value;
};

} // namespace Tavrin::Server
