#pragma once

namespace Tavrin::Data {

// The rating arithmetic, shared with the backend so that both compute the same change.
// A score is 1 for a win, 0.5 for a draw and 0 for a loss.
class EloSystem {
public:
    static constexpr int KFactor = 32;
    static constexpr int StartingRating = 1000;
    static constexpr int MinRating = 100;

    static float ExpectedScore(int myElo, int opponentElo);
    static int Delta(int myElo, int opponentElo, float score);
    static int Apply(int myElo, int opponentElo, float score);

    // How well the computer plays in the name of an opponent with this rating, from 0 to 1.
    static float SkillFromElo(int elo);
    static int BotCardLevel(int elo);
};

} // namespace Tavrin::Data
