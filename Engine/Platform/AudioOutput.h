#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tavrin::Engine {

// A sound that the host has decoded and keeps for as long as it runs.
enum class AudioClip : int {};

// The host's speakers. Sounds are played on numbered channels, which are muted as a whole and mix any number of them.
class AudioOutput {
public:
    struct Playback {
        int channel = 0;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    virtual ~AudioOutput() = default;

    // Nothing when the Ogg Vorbis data is damaged, or when there is nothing to play it on.
    virtual std::optional<AudioClip> Load(const std::string& path, std::string_view ogg) = 0;
    virtual void Play(AudioClip clip, const Playback& playback) = 0;
    // Silences what the channel plays now and later; a loop keeps running unheard.
    virtual void SetMuted(int channel, bool muted) = 0;
};

} // namespace Tavrin::Engine
