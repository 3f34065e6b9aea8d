#include "Tools/Sounds/Instruments.h"

#include <cmath>
#include <numbers>
#include <random>

namespace Tavrin::Sounds {

namespace {

// Nothing starts faster than this, so that nothing is harsh.
constexpr double SoftAttack = 0.004;

double Sine(double cycles) {
    return std::sin(2 * std::numbers::pi * cycles);
}

// Falls from 1 to about a third in every `seconds`.
double Decay(double t, double seconds) {
    return std::exp(-t / seconds);
}

// A sine that bends its own phase, which gives it overtones: none at a brightness of 0, a reedy tone at 2.
double Bright(double cycles, double brightness) {
    return std::sin(2 * std::numbers::pi * cycles + brightness * Sine(cycles));
}

// Time as a note with vibrato feels it. The wobble comes in late, as a player's would.
double WithVibrato(double t) {
    return t + 0.0002 * Sine(5.5 * t) * (1 - Decay(t, 0.25));
}

} // namespace

Sound Marimba(double pitch, double /*held*/) {
    return Sound::Of(0.6, SoftAttack, [=](double t) {
        return Sine(pitch * t) * Decay(t, 0.17) + 0.2 * Sine(2 * pitch * t) * Decay(t, 0.09) +
               0.3 * Sine(4 * pitch * t) * Decay(t, 0.035);
    });
}

Sound Bell(double pitch, double /*held*/) {
    return Sound::Of(0.8, SoftAttack, [=](double t) {
        return Sine(pitch * t) * Decay(t, 0.28) + 0.25 * Sine(3 * pitch * t) * Decay(t, 0.1);
    });
}

Sound Whistle(double pitch, double held) {
    return Sound::Of(held + 0.06, 0.03, [=](double t) {
        const double cycles = pitch * WithVibrato(t);
        return (Sine(cycles) + 0.18 * Sine(2 * cycles) + 0.1 * Sine(3 * cycles)) * Decay(t, 1.5);
    });
}

Sound Horn(double pitch, double held) {
    return Sound::Of(held + 0.05, 0.025, [=](double t) {
        const double mouth = Sine(0.5 * t / (held + 0.05));
        return Bright(pitch * WithVibrato(t), 0.5 + 1.1 * mouth) * Decay(t, 0.9);
    });
}

Sound Keys(double pitch, double held) {
    return Sound::Of(held + 0.05, 0.008,
                     [=](double t) { return Bright(pitch * t, 0.4 + 1.2 * Decay(t, 0.08)) * Decay(t, 0.4); });
}

// Rich in overtones, which are all that a phone's speaker gives of it.
Sound Bass(double pitch, double held) {
    return Sound::Of(held, 0.008, [=](double t) {
        return (0.6 * Sine(pitch * t) + 0.6 * Bright(pitch * t, 1.3 + 1.5 * Decay(t, 0.07))) * Decay(t, 0.5);
    });
}

Sound Glide(double from, double to, double seconds) {
    return Sound::Of(seconds, SoftAttack, [=, cycles = 0.0](double t) mutable {
        cycles += std::lerp(to, from, Decay(t, seconds / 4)) / SampleRate;
        return Sine(cycles) * Decay(t, seconds / 3);
    });
}

// A state-variable filter, good up to a sixth of the sample rate, then a low-pass that takes the fizz off the top.
Sound Hiss(double from, double to, double seconds) {
    constexpr double Damping = 0.6;
    std::minstd_rand random;
    double low = 0;
    double band = 0;
    double softened = 0;
    return Sound::Of(seconds, SoftAttack, [&](double t) {
        const double noise = 2.0 * static_cast<double>(random()) / std::minstd_rand::max() - 1;
        const double tuning = 2 * Sine(0.5 * from * std::pow(to / from, t / seconds) / SampleRate);
        low += tuning * band;
        band += tuning * (noise - low - Damping * band);
        softened += tuning * (band - softened);
        return softened * Decay(t, seconds / 3);
    });
}

} // namespace Tavrin::Sounds
