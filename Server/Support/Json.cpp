#include "Server/Support/Json.h"

#include <fmt/core.h>

namespace Tavrin::Server {

Json::Json(std::string_view value) {
    text.reserve(value.size() + 2);
    text += '"';
    // The short escapes of the blanks that JSON allows between its tokens keep a JSON text inside a text at most twice
    // its length.
    for (const char c : value) {
        if (c == '"' || c == '\\')
            text.append(1, '\\').append(1, c);
        else if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else if (c == '\t')
            text += "\\t";
        else if (static_cast<unsigned char>(c) < ' ')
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
