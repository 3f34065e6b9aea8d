/*
 * Turns note text into audio: Play times each word, Pitch gives its frequency, and the voice's
 * instrument renders the sound to mix in.
 */
#include "Tools/Sounds/Notation.h"

#include <cmath>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace Tavrin::Sounds {

double Pitch(std::string_view note) {
    // Spaces hold the places of the black keys, so an index counts semitones up from C.
    constexpr std::string_view Octave = "C D EF G A B";
    if (note.size() != 2 || Octave.find(note[0]) == std::string_view::npos)
        throw std::invalid_argument("not a note: " + std::string(note));
    const double semitonesAboveA = static_cast<double>(Octave.find(note[0])) - static_cast<double>(Octave.find('A'));
    // "C5" gives 440 * 2^(1 - 9/12), about 523 Hz.
    return 440 * std::exp2(note[1] - '4' + semitonesAboveA / 12);
}

void Play(Sound& sound, double at, const Voice& voice, const std::string& line) {
    std::istringstream text(line);
    const std::vector<std::string> words(std::istream_iterator<std::string>(text), {});
    const int count = static_cast<int>(words.size());
    for (int i = 0; i < count; ++i) {
        if (words[i] == "." || words[i] == "-")
            continue;
        int steps = 1;
        // "C5 - -" becomes one note of three steps; the outer loop then skips both holds.
        while (i + steps < count && words[i + steps] == "-")
            ++steps;
        std::istringstream chord(words[i]);
        for (std::string note; std::getline(chord, note, '+');)
            sound.Mix(voice.instrument(Pitch(note), steps * voice.step), at + i * voice.step, voice.gain);
    }
}

} // namespace Tavrin::Sounds
