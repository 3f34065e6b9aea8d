/*
 * Mixes sounds into a buffer whose length is set at construction, then measures and scales it. A
 * later Mix changes the level, so SetLoudness belongs after the last one.
 */
#include "Tools/Sounds/Sound.h"

#include <algorithm>
#include <cmath>

namespace Tavrin::Sounds {

namespace {

constexpr double LoudnessWindow = 0.1;

std::size_t SamplesIn(double seconds) {
    // Rounding keeps a product just below a whole number from losing a sample.
    return static_cast<std::size_t>(std::lround(seconds * SampleRate));
}

} // namespace

Sound::Sound(double seconds) : samples(SamplesIn(seconds)) {}

void Sound::Mix(const Sound& other, double at, double gain) {
    std::size_t position = SamplesIn(at);
    for (const float sample : other.samples)
        samples[position++ % samples.size()] += static_cast<float>(sample * gain);
}

void Sound::SetLoudness(double decibels) {
    const std::size_t window = SamplesIn(LoudnessWindow);
    double energy = 0;
    double mostEnergy = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Keeps a running sum of squares over the last 3200 samples, so one pass finds the loudest
        // window.
        energy += samples[i] * samples[i];
        if (i >= window)
            energy -= samples[i - window] * samples[i - window];
        mostEnergy = std::max(mostEnergy, energy);
    }
    // For -20 decibels the target RMS is 0.1, so a measured 0.2 gives a gain of 0.5.
    const double gain = std::pow(10, decibels / 20) / std::sqrt(mostEnergy / static_cast<double>(window));
    for (float& sample : samples)
        sample *= static_cast<float>(gain);
}

float Sound::Peak() const {
    float peak = 0;
    for (const float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

} // namespace Tavrin::Sounds
