#pragma once

#include "Engine/Foundation/Json.h"
#include "Engine/Foundation/Service.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Engine {

class Storage;

// A small key-value store that survives restarts. Changes are kept in memory until `Flush`.
class Preferences : public Service<Preferences> {
public:
    static constexpr const char* FileName = "preferences.json";

    explicit Preferences(Storage& hostStorage);

    // A key that was never set reads as the empty text, or as 0.
    static std::string GetString(std::string_view key);
    static int GetInt(std::string_view key);

    static void SetString(std::string_view key, std::string value);
    static void SetInt(std::string_view key, int value);
    static void Delete(std::string_view key);

    // A failure is logged, and the values stay in force for this run; the write is tried again until it succeeds
    // (`PendingSaves`).
    static void Flush();
    // Forgets every change since the last flush and reads what the file holds now, such as what another copy of the
    // app stored there. A file that cannot be read leaves the values as they are.
    static void Reload();

private:
    void Read();

    struct Entry {
        std::string key;
        std::string value;

        void Describe(JsonFields& field) {
            field("key", key);
            field("value", value);
        }
    };

    struct File {
        std::vector<Entry> entries;

        void Describe(JsonFields& field) { field("entries", entries); }
    };

    Storage& storage;
    File file;
};

} // namespace Tavrin::Engine
