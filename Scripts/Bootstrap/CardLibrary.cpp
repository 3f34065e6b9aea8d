/*
 * Turns a table of stats, fixed at compile time, into the card objects that the game plays with.
 * `BuildAllCards` goes through the card names in order, `Build` finds the row of each and passes
 * it to `Tower` or `Troop`, and `ApplyProgress` then lays the player's levels over the result. The
 * table holds no pointers to real prefabs, only which member of the factory to read, so the same
 * rows serve whatever factory is passed in.
 */
#include "Scripts/Bootstrap/CardLibrary.h"

#include "Scripts/Data/CardNames.h"

#include <algorithm>
#include <array>

namespace Tavrin::Bootstrap {

using namespace Data;
using Engine::Vec2i;

namespace {

// What sets towers and troops apart.
struct Kind {
    UnitType unitType;
    AttackType attackType;
    float speed;
    TargetFilter filter;
};

// Towers stand still and take both kinds of target. `Tower` writes the same two values itself, so
// a change to either has to be made in both places.
constexpr Kind AsTower(AttackType attack) {
    return {UnitType::Tower, attack, 0.0f, TargetFilter::Both};
}
// Every troop is melee, so a row gives only its speed and what it hunts.
constexpr Kind AsTroop(float speed, TargetFilter filter) {
    return {UnitType::Troop, AttackType::Melee, speed, filter};
}

struct Row {
    std::string_view cardName;
    // Names a member of `UnitFactory` rather than a prefab, which lets the table be `constexpr`
    // although prefabs exist only at run time. `Build` reads the member from the factory that it
    // is given.
    UnitFactory::Prefab UnitFactory::*prefab;
    int cost;
    // In cells: 1 is a footprint of one cell, 2 is a block of four.
    int side; // Of the square footprint.
    float health;
    float damage;
    float range;
    float cooldown;
    Kind kind;
    std::string_view description;
};

using enum AttackType;
using enum TargetFilter;
using F = UnitFactory;

// clang-format off
constexpr std::array<Row, CardNames.size()> Catalogue{{
    // name           template                 cost side health damage range cooldown
    {"Cannon Tower",  &F::CannonTowerPrefab,   3,   2,   100,   50,    10,   5,    AsTower(Special),
        "Fires explosive cannonballs that convert territory in a large radius"},
    {"Gun Tower",     &F::GunTowerPrefab,      4,   2,   100,   10,    15,   5,    AsTower(Ranged),
        "Shoots bullets that split into 6 pellets when hitting walls or friendlies"},
    {"Shotgun Tower", &F::ShotgunTowerPrefab,  4,   2,   100,   10,    10,   5,    AsTower(Special),
        "Fires 6 pellets in a wide cone for area control"},
    {"Scout",         &F::ScoutPrefab,         2,   1,   50,    15,    1,    1,    AsTroop(3, Both),
        "Fast, fragile melee unit good for harassment"},
    {"Warrior",       &F::WarriorPrefab,       3,   1,   100,   25,    1.5f, 1,    AsTroop(1.8f, Both),
        "Balanced melee fighter with good health and damage"},
    {"Sniper Tower",  &F::SniperTowerPrefab,   5,   2,   80,    60,    40,   7,    AsTower(Ranged),
        "Slow, devastating long-range shots straight down the lane"},
    {"Sentry Tower",  &F::SentryTowerPrefab,   2,   1,   45,    10,    8,    4,    AsTower(Ranged),
        "Cheap 1×1 mini turret firing a tight 3-pellet burst"},
    {"Tank",          &F::TankPrefab,          5,   2,   400,   40,    1.8f, 1.5f, AsTroop(1, TowersOnly),
        "Huge, slow siege engine that only attacks towers"},
    {"Raider",        &F::RaiderPrefab,        3,   1,   55,    20,    1.2f, 1,    AsTroop(3.2f, TowersOnly),
        "Fast tower hunter that slips past enemy troops"},
    {"Interceptor",   &F::InterceptorPrefab,   2,   1,   65,    18,    1.2f, 0.9f, AsTroop(2.8f, TroopsOnly),
        "Defensive striker that only hunts enemy troops"},
    {"Swarmling",     &F::SwarmlingPrefab,     1,   1,   25,    8,     1,    0.8f, AsTroop(3, Both),
        "Tiny, cheap and eager — perfect for cycling your hand"},
    {"Juggernaut",    &F::JuggernautPrefab,    5,   2,   250,   45,    1.6f, 1.3f, AsTroop(1.3f, Both),
        "Towering bruiser that crushes everything in reach"},
    {"Watch Tower",   &F::WatchTowerPrefab,    1,   1,   30,    12,    12,   3.5f, AsTower(Ranged),
        "Dirt-cheap 1×1 lookout plinking a single bolt down the lane"},
    {"Hornet Tower",  &F::HornetTowerPrefab,   3,   2,   80,    10,    12,   1.6f, AsTower(Special),
        "Rapid twin stingers with almost no downtime"},
    {"Flak Tower",    &F::FlakTowerPrefab,     3,   2,   90,    10,    8,    4,    AsTower(Special),
        "Blankets the approach with a wide 8-pellet flak burst"},
    {"Burst Tower",   &F::BurstTowerPrefab,    4,   2,   95,    10,    12,   3,    AsTower(Ranged),
        "Quick splitting rounds on a short cycle"},
    {"Railgun Tower", &F::RailgunTowerPrefab,  4,   2,   85,    35,    30,   4.5f, AsTower(Ranged),
        "Long-range rail bolts on a tight cycle — lighter than a sniper, twice as often"},
    {"Bastion Tower", &F::BastionTowerPrefab,  5,   2,   240,   10,    8,    4.5f, AsTower(Special),
        "A wall that shoots — soaks a push while pelleting back"},
    {"Volley Tower",  &F::VolleyTowerPrefab,   5,   2,   110,   10,    9,    5.5f, AsTower(Special),
        "Erupts in a full-circle pellet ring — no safe side"},
    {"Mortar Tower",  &F::MortarTowerPrefab,   5,   2,   90,    60,    16,   8,    AsTower(Special),
        "Lobs slow, huge shells that repaint whole regions"},
    {"Wisp",          &F::WispPrefab,          1,   1,   20,    6,     1,    0.7f, AsTroop(3.4f, Both),
        "A floating spark — barely there, endlessly annoying"},
    {"Sprinter",      &F::SprinterPrefab,      2,   1,   35,    10,    1,    0.8f, AsTroop(4.2f, Both),
        "The fastest legs on the board — gone before you can aim"},
    {"Berserker",     &F::BerserkerPrefab,     3,   1,   70,    40,    1.3f, 1.1f, AsTroop(2.4f, Both),
        "All blade, no armor — melts whatever it reaches"},
    {"Bulwark",       &F::BulwarkPrefab,       3,   1,   150,   12,    1.4f, 1.2f, AsTroop(1.2f, Both),
        "A slab of plating that walks — cheap pressure that won't die fast"},
    {"Phantom",       &F::PhantomPrefab,       3,   1,   60,    20,    1.3f, 1,    AsTroop(2.6f, Both),
        "Glides over the fray straight to its prey"},
    {"Assassin",      &F::AssassinPrefab,      4,   1,   45,    50,    1.2f, 1.8f, AsTroop(3.4f, TowersOnly),
        "Ignores the fight and executes towers in two strikes"},
    {"Guardian",      &F::GuardianPrefab,      4,   1,   180,   22,    1.4f, 1,    AsTroop(1.4f, TroopsOnly),
        "Patrolling bruiser that shreds enemy pushes — never touches towers"},
    {"Colossus",      &F::ColossusPrefab,      6,   2,   550,   35,    1.8f, 1.4f, AsTroop(0.8f, Both),
        "The slowest, biggest problem you can put on the board"},
}};
// clang-format on

constexpr bool ListsTheCardNames() {
    // The array takes its length from `CardNames`, so a row too many does not compile. A row too
    // few leaves a blank one at the end, whose name then fails to match here.
    for (std::size_t i = 0; i < Catalogue.size(); ++i) {
        if (Catalogue[i].cardName != CardNames[i])
            return false;
    }
    return true;
}
// `Build` relies on this: it looks up names from `CardNames` and takes for granted that it finds
// them.
static_assert(ListsTheCardNames(), "the catalogue and Data::CardNames must agree, in names and in order");

// The identifier is the name without its blanks.
std::string IdOf(std::string_view cardName) {
    // "Cannon Tower" becomes "CannonTower". Only spaces are dropped, and a name without any is its
    // own identifier.
    std::string id(cardName);
    std::erase(id, ' ');
    return id;
}

} // namespace

// Filled while the program starts, in no fixed order against static objects of other source files,
// so their initialisers must not read it.
const std::vector<std::string> CardLibrary::AllCardNames(CardNames.begin(), CardNames.end());

// Makes new card objects on each call, in the order of `CardNames`. Without a profile they keep
// the level and experience that `CardData` starts with.
CardList CardLibrary::BuildAllCards(const UnitFactory& factory, PlayerProfile* profile) {
    CardList cards;
    for (const std::string_view cardName : CardNames) {
        // The reference is used only within this round, because the next `emplace_back` may move
        // the list's elements. The builders set no icon, so the unit's own picture stands in where
        // there is none.
        const Card& card = cards.emplace_back(Build(cardName, factory));
        if (!card->cardIcon)
            card->cardIcon = card->UnitPicture();
    }
    if (profile)
        ApplyProgress(cards, *profile);
    return cards;
}

// The list is const but the cards that it points to are not: whoever else shares them sees the new
// level too. The values are copied, so a later change in the profile does not reach the cards by
// itself.
void CardLibrary::ApplyProgress(const CardList& cards, PlayerProfile& profile) {
    for (const Card& card : cards) {
        // Looked up by the display name, blanks included, and not by the identifier. Renaming a
        // card would therefore lead to a different entry. The lookup may add one, which is why the
        // profile is not const.
        const PlayerProfile::CardProgress& progress = profile.GetOrCreateCardProgress(card->cardName);
        card->level = progress.level;
        card->experience = progress.experience;
    }
}

Card CardLibrary::Build(std::string_view cardName, const UnitFactory& factory) {
    const auto isIt = [cardName](const Row& row) { return row.cardName == cardName; };
    // The name has to be in the catalogue, as the result is dereferenced without a check for the
    // end. Names taken from `CardNames` always are.
    const Row& row = *std::find_if(Catalogue.begin(), Catalogue.end(), isIt);
    const Vec2i size{row.side, row.side};
    Prefab prefab = factory.*row.prefab;
    // "Tank" is a troop of side 2, so it goes on to `Troop` with cost 5, speed 1, `TowersOnly` and
    // a 2 by 2 footprint. "Scout" takes the same path with 1 by 1.
    if (row.kind.unitType == UnitType::Tower)
        return Tower(IdOf(row.cardName), row.cardName, row.description, row.cost, prefab, row.health, row.damage,
                     row.range, row.cooldown, size, row.kind.attackType);
    return Troop(IdOf(row.cardName), row.cardName, row.description, row.cost, prefab, row.health, row.damage, row.range,
                 row.cooldown, row.kind.speed, row.kind.filter, size);
}

// Fills in what both kinds of card have in common, so `Troop` starts from it as well. A field
// added here reaches troops too, unless `Troop` overwrites it.
Card CardLibrary::Tower(std::string_view id, std::string_view display, std::string_view desc, int cost, Prefab prefab,
                        float hp, float damage, float range, float cooldown, Vec2i size, AttackType attack) {
    auto card = std::make_shared<CardData>();
    card->name = id;
    card->cardName = display;
    card->description = desc;
    card->energyCost = cost;
    card->unitType = UnitType::Tower;
    card->gridSize = size;
    card->unitPrefab = prefab;
    card->maxHealth = hp;
    card->damage = damage;
    card->attackRange = range;
    card->attackCooldown = cooldown;
    card->moveSpeed = 0.0f;
    card->targetFilter = TargetFilter::Both;
    card->attackType = attack;
    // Troops keep this mode, since `Troop` does not touch it.
    card->targetingMode = TargetingMode::Nearest;
    return card;
}

Card CardLibrary::Troop(std::string_view id, std::string_view display, std::string_view desc, int cost, Prefab prefab,
                        float hp, float damage, float range, float cooldown, float speed, TargetFilter filter,
                        Vec2i size) {
    // Builds a tower first and then replaces what differs, so the assignments have to follow this
    // call. "Raider" comes back with speed 0 and `Both`, and leaves with 3.2 and `TowersOnly`. Its
    // melee attack is already set through the last argument.
    Card card = Tower(id, display, desc, cost, prefab, hp, damage, range, cooldown, size, AttackType::Melee);
    card->unitType = UnitType::Troop;
    card->moveSpeed = speed;
    card->targetFilter = filter;
    return card;
}

} // namespace Tavrin::Bootstrap
