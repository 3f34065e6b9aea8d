#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace Tavrin::Sounds {

constexpr int SampleRate = 32000;

// A stretch of mono audio: one note, or a whole piece that notes are mixed into. Times are in seconds.
class Sound {
public:
    // Silence.
    explicit Sound(double seconds);

    // Samples `wave(t)` in order. It swells over `attack` and fades over its last third, so that neither end clicks.
    template <typename Wave>
    static Sound Of(double seconds, double attack, Wave wave) {
        Sound sound(seconds);
        for (std::size_t i = 0; i < sound.samples.size(); ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            sound.samples[i] = static_cast<float>(wave(t) * Ease(t / attack) * Ease(3 * (1 - t / seconds)));
        }
        return sound;
    }

    // Adds `other` from time `at`. What runs past the end carries on at the start, which is how a loop joins.
    void Mix(const Sound& other, double at, double gain = 1);

    // Scales the sound until its loudest tenth of a second has this RMS level, in decibels below full scale.
    void SetLoudness(double decibels);

    float Peak() const;
    std::span<const float> Samples() const { return samples; }

private:
    static double Ease(double x) { return x >= 1 ? 1 : x * x * (3 - 2 * x); }

    std::vector<float> samples;
};

} // namespace Tavrin::Sounds
