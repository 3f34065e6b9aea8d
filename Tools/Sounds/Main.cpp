// Synthesises one of the game's sounds, as raw samples that the build hands to an encoder.
#include "Tools/Sounds/Effects.h"
#include "Tools/Sounds/Music.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>
#include <string>

namespace Tavrin::Sounds {
namespace {

struct Recipe {
    std::string_view name;
    Sound (*make)();
    double loudness; // decibels
};

// The sounds heard most often are the quietest. The game plays the music at less than half of this level.
constexpr std::array<Recipe, 7> Recipes{{
    {"click", Click, -21},
    {"splat", Splat, -19},
    {"tick", Tick, -17},
    {"place", Place, -16},
    {"win", Win, -14},
    {"lose", Lose, -15},
    {"music", Music, -13},
}};

// Leaves room for the encoder's overshoot.
constexpr float MaxPeak = 0.85f;

void Synthesise(const std::string& name, const std::string& file) {
    const auto recipe = std::ranges::find(Recipes, name, &Recipe::name);
    if (recipe == Recipes.end())
        throw std::invalid_argument("no sound is called " + name);

    Sound sound = recipe->make();
    sound.SetLoudness(recipe->loudness);
    if (sound.Peak() > MaxPeak)
        throw std::runtime_error(fmt::format("{} is too loud: it peaks at {:.2f}", name, sound.Peak()));

    const auto bytes = std::as_bytes(sound.Samples());
    std::ofstream out(file, std::ios::binary);
    if (!out.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes)).flush())
        throw std::runtime_error("cannot write " + file);
}

} // namespace
} // namespace Tavrin::Sounds

int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "Usage: tavrin-sounds NAME FILE\nWrites the sound as raw 32-bit floats, mono, at {} Hz.\n",
                   Tavrin::Sounds::SampleRate);
        return 2;
    }
    try {
        Tavrin::Sounds::Synthesise(argv[1], argv[2]);
    } catch (const std::exception& error) {
        fmt::print(stderr, "tavrin-sounds: {}\n", error.what());
        return 1;
    }
}
