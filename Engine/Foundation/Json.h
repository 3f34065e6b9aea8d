#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tavrin::Engine {

// Takes the members of a plain record, for reading or for writing. A record lists them once, in the order in which
// they are written:
//
//     void Describe(Engine::JsonFields& field) {
//         field("name", name);
//         field("score", score);
//     }
class JsonFields {
public:
    // A view of a value of any supported type. It keeps the JSON library out of every header.
    struct Value;
    struct List {
        std::size_t size;
        std::function<void(std::size_t)> resize;
        std::function<Value(std::size_t)> item;
    };
    using Record = std::function<void(JsonFields&)>;
    struct Value {
        std::variant<bool*, int*, std::int64_t*, float*, std::string*, List, Record> view;
    };

    template <class T>
    void operator()(const char* name, T& member) {
        Take(name, View(member));
    }

    template <class T>
    static Value View(T& value) {
        if constexpr (requires(JsonFields & fields) { value.Describe(fields); })
            return {Record([&value](JsonFields& fields) { value.Describe(fields); })};
        else
            return {&value};
    }

    template <class T>
    static Value View(std::vector<T>& items) {
        return {List{items.size(), [&items](std::size_t size) { items.assign(size, T{}); },
                     [&items](std::size_t index) { return View(items[index]); }}};
    }

protected:
    ~JsonFields() = default;

private:
    virtual void Take(const char* name, const Value& member) = 0;
};

// Turns plain records into JSON objects and back.
class Json {
public:
    enum class Layout { Compact, Indented };

    template <class T>
    static std::string Write(T record, Layout layout = Layout::Compact) {
        return WriteValue(JsonFields::View(record), layout);
    }

    // Members that are missing or null keep a new record's values, unknown ones are ignored, and numbers stop at the
    // limits of their type. Text that is not a JSON object, or a member of the wrong kind, gives nothing and, where
    // asked for, the reason. The reason never quotes the text, which may hold a secret.
    template <class T>
    static std::optional<T> Read(std::string_view text, std::string* reason = nullptr) {
        T record{};
        if (!ReadValue(text, JsonFields::View(record), reason))
            return std::nullopt;
        return record;
    }

private:
    static std::string WriteValue(const JsonFields::Value& record, Layout layout);
    static bool ReadValue(std::string_view text, const JsonFields::Value& record, std::string* reason);
};

} // namespace Tavrin::Engine
