#pragma once

#include "Engine/Foundation/Json.h"
#include "Scripts/Data/EloSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Data {

// The player's whole progress, as it is stored on the device and in the cloud. `ProfileService` keeps the one that
// counts. A day is a key such as "20260314" in local time; the empty text means never.
struct PlayerProfile {
    struct CardProgress {
        static constexpr int MaxLevel = 10;

        std::string cardName;
        int level = 1;
        int experience = 0; // Gathered inside the current level.

        void Describe(Engine::JsonFields& field);
    };

    // The reference is good until the next entry is made.
    CardProgress& GetOrCreateCardProgress(std::string_view cardName);

    void RecordResult(bool won, int rankChange);
    void RecordDraw();
    // In per cent.
    float WinRate() const;
    void AddCoins(int amount);

    // Brings what was read from a file or from the cloud into the ranges that the rules work with.
    void Repair();
    void Describe(Engine::JsonFields& field);

    int rank = EloSystem::StartingRating;
    int gamesPlayed = 0;
    int wins = 0;
    int losses = 0;
    int draws = 0;
    std::string preferredColorHex = "0000FF";
    std::vector<CardProgress> cardProgress;
    int coins = 250;
    std::vector<std::string> deck;
    std::vector<std::string> unlockedCards; // In order of unlocking.
    std::string displayName;
    bool tutorialDone = false;
    int winStreak = 0;
    std::string adPackDay;
    int adPacksUsed = 0;
    std::string lastLoginDay;
    int loginStreak = 0;
    std::string questDay;
    std::vector<int> questProgress; // By the index of the day's quests.
    std::vector<int> questClaimed;  // 1 where the quest has been paid.
    int bestElo = 0;
    std::vector<int> claimedTrophies; // The ratings of the milestones that have been paid.
};

// The share of the games that were won, in per cent; nothing before the first game.
float WinPercentage(int wins, int gamesPlayed);

} // namespace Tavrin::Data
