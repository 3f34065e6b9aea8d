/*
 * Converts between plain records and JSON text. In both directions a record's own description
 * drives the walk: it calls back into Take once per member, and Take recurses with a new Writer or
 * Reader for the nested value. Writer builds a tree that ReadValue's counterpart, WriteValue,
 * dumps as text; Reader writes through the view's pointers into the caller's record. A mismatch
 * anywhere is thrown up to ReadValue, which turns it into false and a reason.
 */
#include "Engine/Foundation/Json.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Tavrin::Engine {
namespace {

using Ordered = nlohmann::ordered_json;
// The ordered kind copies its members recursively as it grows, which deeply nested input would turn into a crash.
using Parsed = nlohmann::json;

// Writes one value, and the members of that value when it is a record.
class Writer final : public JsonFields {
public:
    // Each value gets its own Writer, so a nested record cannot overwrite the members gathered for
    // the one around it.
    static Ordered Write(const Value& value) { return std::visit(Writer{}, value.view); }

    using JsonFields::operator();

    Ordered operator()(const auto* scalar) { return *scalar; }

    Ordered operator()(const List& list) {
        Ordered items = Ordered::array();
        for (std::size_t i = 0; i < list.size; ++i)
            items.push_back(Write(list.item(i)));
        return items;
    }

    Ordered operator()(const Record& describe) {
        members = Ordered::object();
        describe(*this);
        return std::move(members);
    }

private:
    void Take(const char* name, const Value& member) override { members[name] = Write(member); }

    Ordered members;
};

// Reads one value, and the members of that value when it is a record. Throws when it is of the wrong kind.
class Reader final : public JsonFields {
public:
    Reader(const Parsed& json, const char* memberName) : source(json), name(memberName) {}

    // A null leaves the target as it was. In a list, that is the fresh item made by the resize.
    void Read(const Value& value) {
        if (!source.is_null())
            std::visit([this](const auto& view) { Into(view); }, value.view);
    }

private:
    void Take(const char* memberName, const Value& member) override {
        if (const auto found = source.find(memberName); found != source.end())
            Reader(*found, memberName).Read(member);
    }

    // The message names only the member, never its value. Items of a list are reported under the
    // list's name.
    void Expect(bool isRightKind, const char* kind) const {
        if (!isRightKind)
            throw std::runtime_error(fmt::format("\"{}\" is not {}", name, kind));
    }

    void Into(bool* flag) const {
        Expect(source.is_boolean(), "true or false");
        *flag = source.get<bool>();
    }

    void Into(std::string* text) const {
        Expect(source.is_string(), "a text");
        *text = source.get<std::string>();
    }

    template <class Number>
    void Into(Number* number) const {
        using Limits = std::numeric_limits<Number>;
        Expect(source.is_number(), "a number");
        // Limits are compared as doubles before converting, since an out-of-range conversion to an
        // integer is undefined. For an int, 3e9 becomes 2147483647, while 2.7 is in range and is
        // truncated to 2.
        const auto rough = source.get<double>();
        if (rough >= static_cast<double>(Limits::max()))
            *number = Limits::max();
        else if (rough <= static_cast<double>(Limits::lowest()))
            *number = Limits::lowest();
        else
            *number = source.get<Number>();
    }

    void Into(const List& list) const {
        Expect(source.is_array(), "a list");
        // Must come before the items are viewed, because each view points at an element that has
        // to exist already.
        list.resize(source.size());
        for (std::size_t i = 0; i < source.size(); ++i)
            Reader(source[i], name).Read(list.item(i));
    }

    void Into(const Record& describe) {
        Expect(source.is_object(), "an object");
        describe(*this);
    }

    const Parsed& source;
    const char* name;
};

} // namespace

std::string Json::WriteValue(const JsonFields::Value& record, Layout layout) {
    // An indent of -1 makes the library write everything on one line.
    const int indent = layout == Layout::Indented ? 4 : -1;
    // Invalid UTF-8 is written as the replacement character; the default handler would throw
    // instead.
    return Writer::Write(record).dump(indent, ' ', false, Ordered::error_handler_t::replace);
}

bool Json::ReadValue(std::string_view text, const JsonFields::Value& record, std::string* reason) {
    try {
        // With exceptions off, malformed text gives a discarded value, which fails the object
        // check below just as a bare list or number does.
        const Parsed document = Parsed::parse(text, nullptr, false);
        if (!document.is_object())
            throw std::runtime_error("the text is not a JSON object");
        Reader(document, "").Read(record);
        return true;
    } catch (const std::runtime_error& failure) {
        if (reason)
            *reason = failure.what();
        // Members read before the failure have already been stored; `Json::Read` drops that
        // half-filled record.
        return false;
    }
}

} // namespace Tavrin::Engine
