/*
 * Passes static calls on to one persistent object, which holds one source for music and one for
 * effects. The calls that play or change the mute go through Ensure first, so callers need no
 * set-up and no fixed order.
 */
#include "Scripts/Core/Presentation/AudioManager.h"

#include "Engine/Foundation/Random.h"
#include "Engine/Platform/Preferences.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Time.h"

namespace Tavrin::Core {

using namespace Engine;

namespace {

// A sound that is never quite the same twice bears repeating.
constexpr float LowestPitch = 0.94f;
constexpr float HighestPitch = 1.06f;

} // namespace

void AudioManager::Ensure() {
    if (instance)
        return;
    instance = Scene::CreatePersistent("AudioManager").Add<AudioManager>();
    // A new manager takes up the stored mute choice before it plays anything.
    instance->ApplyMute();
}

bool AudioManager::IsMuted() {
    return Preferences::GetInt(MutedPrefKey) == 1;
}

void AudioManager::SetMuted(bool muted) {
    Preferences::SetInt(MutedPrefKey, muted ? 1 : 0);
    Preferences::Flush();
    Ensure();
    instance->ApplyMute();
}

void AudioManager::PlaySfx(const std::string& name, float volume) {
    Ensure();
    instance->PlaySfxInternal(name, volume);
}

void AudioManager::PlayMusic() {
    Ensure();
    // A second call leaves the running loop alone instead of starting it again.
    if (instance->musicSource.IsLooping())
        return;
    if (const auto clip = instance->GetClip("music"))
        instance->musicSource.PlayLoop(*clip, MusicVolume);
}

void AudioManager::ApplyMute() const {
    musicSource.SetMuted(IsMuted());
    sfxSource.SetMuted(IsMuted());
}

void AudioManager::PlaySfxInternal(const std::string& name, float volume) {
    const auto clip = GetClip(name);
    const auto last = lastPlayed.find(name);
    // A refused sound does not renew the interval: after a start at 10.00 seconds, a request at
    // 10.05 is dropped and one at 10.08 plays.
    if (!clip || (last != lastPlayed.end() && Time::RealNow() - last->second < MinInterval))
        return;
    lastPlayed[name] = Time::RealNow();
    sfxSource.PlayOnce(*clip, volume, Random::Range(LowestPitch, HighestPitch));
}

std::optional<AudioClip> AudioManager::GetClip(const std::string& name) {
    const auto [entry, isNew] = clips.try_emplace(name);
    // A failed load is stored as an empty entry too, so a missing clip is looked for once.
    if (isNew)
        entry->second = AudioSource::LoadClip("Audio/" + name);
    return entry->second;
}

} // namespace Tavrin::Core
