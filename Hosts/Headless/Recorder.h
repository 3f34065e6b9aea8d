#pragma once

#include "Engine/Foundation/Log.h"
#include "Engine/Platform/AudioOutput.h"

#include <set>
#include <string>
#include <vector>

namespace Tavrin::Hosts {

// Keeps the game's log lines and sounds for a script to read.
class Recorder final : public Engine::LogSink, public Engine::AudioOutput {
public:
    struct Sound {
        std::string path;
        Playback playback;
        bool muted = false;
    };

    void Write(Engine::LogLevel level, std::string_view line) override {
        if (!isRecording)
            return;
        lines.emplace_back(line);
        if (level != Engine::LogLevel::Info)
            complaints.emplace_back(line);
    }

    std::optional<Engine::AudioClip> Load(const std::string& path, std::string_view) override {
        clips.push_back(path);
        return static_cast<Engine::AudioClip>(clips.size() - 1);
    }

    void Play(Engine::AudioClip clip, const Playback& playback) override {
        if (isRecording)
            sounds.push_back(
                {clips.at(static_cast<std::size_t>(clip)), playback, mutedChannels.contains(playback.channel)});
    }

    void SetMuted(int channel, bool muted) override {
        if (muted)
            mutedChannels.insert(channel);
        else
            mutedChannels.erase(channel);
    }

    bool isRecording = true; // Off for long runs, whose records would only grow.
    std::vector<std::string> lines;
    std::vector<std::string> complaints; // The warnings and errors among them.
    std::vector<Sound> sounds;

private:
    std::vector<std::string> clips;
    std::set<int> mutedChannels;
};

} // namespace Tavrin::Hosts
