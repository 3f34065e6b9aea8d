#pragma once

#include "Engine/Platform/Storage.h"

#include <map>
#include <stdexcept>

namespace Tavrin::Hosts {

// Files that live in memory, and that can be made to fail.
class MemoryStorage final : public Engine::Storage {
public:
    bool Exists(const std::string& name) const override { return files.contains(name); }

    std::optional<std::string> Read(const std::string& name) const override {
        if (!Exists(name))
            return std::nullopt;
        FailIf(readFailure);
        return files.at(name);
    }

    void Write(const std::string& name, std::string_view text) override {
        FailIf(writeFailure);
        files[name] = text;
    }

    void Rename(const std::string& from, const std::string& to) override {
        FailIf(Exists(from) ? writeFailure : "no such file");
        files[to] = files[from];
        files.erase(from);
    }

    std::string PathOf(const std::string& name) const override { return "memory/" + name; }

    std::map<std::string, std::string> files;
    // While one of these holds a reason, operations of its kind fail with it.
    std::string readFailure;
    std::string writeFailure;

private:
    static void FailIf(const std::string& reason) {
        if (!reason.empty())
            throw std::runtime_error(reason);
    }
};

} // namespace Tavrin::Hosts
