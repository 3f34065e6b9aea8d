#pragma once

#include "Engine/Platform/AudioOutput.h"

#include <optional>
#include <string>

namespace Tavrin::Engine {

// One channel of sound, muted as a whole.
class AudioSource {
public:
    // The clip at a resource path such as "Audio/click"; nothing when it is missing or damaged.
    static std::optional<AudioClip> LoadClip(const std::string& path);

    // Plays the clip once, mixed with whatever is still sounding.
    void PlayOnce(AudioClip clip, float volume, float pitch) const;
    void PlayLoop(AudioClip clip, float volume);
    void SetMuted(bool muted) const;

    bool IsLooping() const { return isLooping; }

private:
    static inline int channelsMade = 0;

    int channel = channelsMade++;
    bool isLooping = false;
};

} // namespace Tavrin::Engine
