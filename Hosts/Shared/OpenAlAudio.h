#pragma once

#include "Engine/Platform/AudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <set>
#include <vector>

namespace Tavrin::Hosts {

// Sound through OpenAL, on the desktop and in the browser alike. Without a sound device it loads no clip, so the game
// is silent.
class OpenAlAudio final : public Engine::AudioOutput {
public:
    OpenAlAudio() = default;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;
    ~OpenAlAudio() override;

    // Looks for the device, once. The first `Load` does so too, which suits a browser: it allows sound only after a
    // touch.
    bool Open();

    std::optional<Engine::AudioClip> Load(const std::string& path, std::string_view ogg) override;
    void Play(Engine::AudioClip clip, const Playback& playback) override;
    void SetMuted(int channel, bool muted) override;

private:
    // One sound at a time, and what it was last asked to play.
    struct Voice {
        ALuint source = 0;
        Playback playback;
    };

    // Null when too many are sounding.
    Voice* FreeVoice();
    void ApplyVolume(const Voice& voice) const;

    bool hasLooked = false;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> buffers;
    std::vector<Voice> voices;
    std::set<int> mutedChannels;
};

} // namespace Tavrin::Hosts
