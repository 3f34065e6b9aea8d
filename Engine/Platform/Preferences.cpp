/*
 * Keeps all entries in memory as a list and reads or writes them as one JSON file. Getters and
 * setters touch only that list; Flush hands the whole of it to PendingSaves, and Reload replaces
 * it from storage.
 */
#include "Engine/Platform/Preferences.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Platform/PendingSaves.h"
#include "Engine/Platform/Storage.h"

#include <charconv>
#include <stdexcept>

namespace Tavrin::Engine {

Preferences::Preferences(Storage& hostStorage) : storage(hostStorage) {
    try {
        Read();
    } catch (const std::runtime_error& failure) {
        Log::Warning("Failed to load preferences, using the defaults: {}", failure.what());
    }
}

void Preferences::Reload() {
    try {
        Get().Read();
    } catch (const std::runtime_error& failure) {
        Log::Warning("Failed to reload preferences, keeping those of this run: {}", failure.what());
    }
}

void Preferences::Read() {
    const auto text = storage.Read(FileName);
    if (!text) {
        // A missing file counts as an empty store, so a reload then clears the values in memory
        // too.
        file = {};
        return;
    }
    std::string reason;
    // Parsed into a separate object first, so damaged text throws before the current values are
    // touched.
    auto stored = Json::Read<File>(*text, &reason);
    if (!stored)
        throw std::runtime_error(reason);
    file = std::move(*stored);
}

std::string Preferences::GetString(std::string_view key) {
    for (const Entry& entry : Get().file.entries) {
        if (entry.key == key)
            return entry.value;
    }
    return {};
}

int Preferences::GetInt(std::string_view key) {
    const std::string text = GetString(key);
    int value = 0;
    // Text without a leading number, or a number too large for an int, leaves the 0 in place;
    // "12ab" reads as 12.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void Preferences::SetString(std::string_view key, std::string value) {
    // Removing the old entry first keeps one entry per key, which lets GetString stop at the first
    // match.
    Delete(key);
    Get().file.entries.push_back({std::string(key), std::move(value)});
}

void Preferences::SetInt(std::string_view key, int value) {
    SetString(key, std::to_string(value));
}

void Preferences::Delete(std::string_view key) {
    std::erase_if(Get().file.entries, [key](const Entry& entry) { return entry.key == key; });
}

void Preferences::Flush() {
    try {
        // The text is built inside the callback, so a later retry stores the values of that
        // moment.
        PendingSaves::Write(FileName,
                            [] { Get().storage.Write(FileName, Json::Write(Get().file, Json::Layout::Indented)); });
    } catch (const std::runtime_error& failure) {
        Log::Error("Failed to save preferences: {}", failure.what());
    }
}

} // namespace Tavrin::Engine
