#include "Server/Support/Json.h"

#include <fmt/core.h>

namespace Tavrin::Server {

Json::Json(std::string_view value) {
    text.reserve(value.size() + 2);
    text += '"';
    for (const char c : value) {
        if (c == '"' || c == '\\')
            text += '\\';
        if (static_cast<unsigned char>(c) < ' ')
            text += fmt::format("\\u{:04x}", int{c});
        else
            text += c;
    }
    text += '"';
}

Json::Json(const std::vector<Json>& elements) : text("[") {
    for (const Json& element : elements)
        text.append(text.size() > 1 ? "," : "").append(element.text);
    text += ']';
}

Json Json::Object(std::initializer_list<Member> members) {
    Json object;
    object.text += '{';
    for (const Member& member : members)
        object.text.append(object.text.size() > 1 ? ",\"" : "\"")
            .append(member.name)
            .append("\":")
            .append(member.value.text);
    object.text += '}';
    return object;
}

} // namespace Tavrin::Server
