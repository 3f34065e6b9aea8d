/*
 * Resolves clips through the shipped resource files and the host's audio output, then plays them
 * on this source's own channel, so muting one source leaves the others audible.
 */
#include "Engine/Platform/AudioSource.h"

#include "Engine/Platform/Platform.h"
#include "Engine/Platform/ResourceFiles.h"

namespace Tavrin::Engine {

// The path comes without its extension: "Audio/click" reads "Audio/click.ogg". A missing file
// never reaches the decoder.
std::optional<AudioClip> AudioSource::LoadClip(const std::string& path) {
    const auto ogg = Platform::Get().resourceFiles.Read(path + ".ogg");
    return ogg ? Platform::Get().audio.Load(path, *ogg) : std::nullopt;
}

void AudioSource::PlayOnce(AudioClip clip, float volume, float pitch) const {
    Platform::Get().audio.Play(clip, {.channel = channel, .volume = volume, .pitch = pitch});
}

void AudioSource::PlayLoop(AudioClip clip, float volume) {
    isLooping = true;
    Platform::Get().audio.Play(clip, {.channel = channel, .volume = volume, .loop = true});
}

void AudioSource::SetMuted(bool muted) const {
    Platform::Get().audio.SetMuted(channel, muted);
}

} // namespace Tavrin::Engine
