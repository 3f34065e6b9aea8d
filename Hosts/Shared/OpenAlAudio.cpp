/*
 * Plays decoded clips through a pool of OpenAL sources that grows as needed. `Load` turns Ogg data
 * into a buffer whose name serves as the clip, and `Play` attaches that buffer to a source that is
 * not playing. Each voice remembers its playback settings, so that a later change of muting can
 * work out its gain afresh.
 */
#include "Hosts/Shared/OpenAlAudio.h"

#include "Hosts/Shared/Vorbis.h"

#include <utility>

namespace Tavrin::Hosts {
namespace {

constexpr std::size_t MaxVoices = 32;

bool IsPlaying(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

} // namespace

// Sources go before buffers, since OpenAL will not delete a buffer still attached to a source. The
// context must stop being current before it is destroyed, and be gone before the device closes.
OpenAlAudio::~OpenAlAudio() {
    if (context) {
        for (const Voice& voice : voices)
            alDeleteSources(1, &voice.source);
        alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device)
        alcCloseDevice(device);
}

bool OpenAlAudio::Open() {
    // The flag is set before the attempt, so a failed one is not repeated: later calls just return
    // false.
    if (!std::exchange(hasLooked, true)) {
        device = alcOpenDevice(nullptr);
        context = device ? alcCreateContext(device, nullptr) : nullptr;
        alcMakeContextCurrent(context);
    }
    return context != nullptr;
}

std::optional<Engine::AudioClip> OpenAlAudio::Load(const std::string& /*path*/, std::string_view ogg) {
    const std::optional<Samples> samples = Open() ? DecodeVorbis(ogg) : std::nullopt;
    if (!samples)
        return std::nullopt;
    ALuint& buffer = buffers.emplace_back();
    alGenBuffers(1, &buffer);
    // The size is in bytes: 1000 stereo frames are 2000 values, hence 4000 bytes.
    alBufferData(buffer, samples->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples->values.data(),
                 static_cast<ALsizei>(samples->values.size() * sizeof(std::int16_t)), samples->rate);
    return static_cast<Engine::AudioClip>(buffer);
}

void OpenAlAudio::Play(Engine::AudioClip clip, const Playback& playback) {
    Voice* voice = FreeVoice();
    if (!voice)
        return;
    voice->playback = playback;
    alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(clip));
    alSourcei(voice->source, AL_LOOPING, playback.loop ? AL_TRUE : AL_FALSE);
    alSourcef(voice->source, AL_PITCH, playback.pitch);
    ApplyVolume(*voice);
    alSourcePlay(voice->source);
}

void OpenAlAudio::SetMuted(int channel, bool muted) {
    if (muted)
        mutedChannels.insert(channel);
    else
        mutedChannels.erase(channel);
    // Only the gain changes, so a muted loop keeps running, and keeps its voice, until it is
    // unmuted.
    for (const Voice& voice : voices)
        ApplyVolume(voice);
}

OpenAlAudio::Voice* OpenAlAudio::FreeVoice() {
    for (Voice& voice : voices) {
        if (!IsPlaying(voice.source))
            return &voice;
    }
    // With 32 voices all playing, a further sound is dropped by `Play`.
    if (voices.size() == MaxVoices)
        return nullptr;
    Voice& voice = voices.emplace_back();
    alGenSources(1, &voice.source);
    return &voice;
}

void OpenAlAudio::ApplyVolume(const Voice& voice) const {
    alSourcef(voice.source, AL_GAIN, mutedChannels.contains(voice.playback.channel) ? 0.0f : voice.playback.volume);
}

} // namespace Tavrin::Hosts
