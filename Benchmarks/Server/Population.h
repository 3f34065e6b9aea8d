#pragma once

#include <filesystem>
#include <string>

// A database full of made-up players, numbered from 1. Each has played ranked matches and has a session, a cloud save,
// a deck, ten friends and a guild that has earned its rewards. What is known of a player follows from the number.
namespace Tavrin::Server::Bench::Population {

inline constexpr int GuildSize = 16;
inline constexpr const char* Password = "benchmark";
inline constexpr const char* Deck = "Cannon Tower,Gun Tower,Shotgun Tower,Scout,Warrior,Sniper Tower,Tank,Raider";

void Create(const std::filesystem::path& database, int players);

// Forgets recent results and claims, so that the same players can report and claim again.
void Rewind(const std::filesystem::path& database);

// Moves every guild's and member's matches into the week that the clock now shows, keeping at least those that the
// population began with, so that the guilds' claims are open whenever the benchmark runs.
void RenewWeek(const std::filesystem::path& database);

std::string Session(int player);
std::string Sub(int player);
std::string Name(int player);
std::string Email(int player);
std::string GuildIdOf(int player);

// 2 kB. Revisions differ throughout, because SQLite skips the writing of bytes that have not changed.
std::string Profile(int revision);

} // namespace Tavrin::Server::Bench::Population
