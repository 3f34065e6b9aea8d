#pragma once

#include "Engine/Platform/AudioSource.h"
#include "Engine/Scene/Component.h"

#include <map>
#include <optional>
#include <string>

namespace Tavrin::Core {

// Plays the sound effects by name and the music loop, and keeps the player's mute choice. It is made on first use and
// survives scene reloads, so the music plays on. A missing clip is simply silent.
class AudioManager final : public Engine::Component {
public:
    static void Ensure();

    static bool IsMuted();
    static void SetMuted(bool muted);

    // "click", "place", "win", "lose", "tick" or "splat".
    static void PlaySfx(const std::string& name, float volume = 1.0f);
    static void PlayMusic();

private:
    // The shortest real time between two starts of one sound.
    static constexpr float MinInterval = 0.07f;
    static constexpr float MusicVolume = 0.4f;
    static constexpr const char* MutedPrefKey = "audio_muted";

    void ApplyMute() const;
    void PlaySfxInternal(const std::string& name, float volume);
    std::optional<Engine::AudioClip> GetClip(const std::string& name);

    static inline Engine::Handle<AudioManager> instance;

    Engine::AudioSource musicSource;
    Engine::AudioSource sfxSource;
    std::map<std::string, std::optional<Engine::AudioClip>> clips;
    std::map<std::string, double> lastPlayed;
};

} // namespace Tavrin::Core
