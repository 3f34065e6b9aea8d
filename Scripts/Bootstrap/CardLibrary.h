/*
 * Makes the card records for the towers and troops that a UnitFactory holds templates for. Each
 * named function hands a display name to the private Build, while Tower and Troop take the numbers
 * that a record of either kind needs, with the template as a Prefab reference. BuildAllCards gives
 * a whole collection, and ApplyProgress brings the levels of an existing one up to date with a
 * profile. The class has no state of its own beyond the constant list of names, so the caller
 * passes in the factory.
 */
#pragma once

#include "Scripts/Bootstrap/UnitFactory.h"
#include "Scripts/Data/CardData.h"
#include "Scripts/Data/PlayerProfile.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Bootstrap {

// The catalogue of the game's cards. Every call makes new records, so two collections never share a card.
class CardLibrary {
public:
    // GameBootstrap validates the player's deck against these names and then looks each result up
    // among the built cards, so a spelling here must match the card's own name. The vector is
    // filled during static initialisation, so a static initialiser in another source file can't
    // count on finding it ready.
    static const std::vector<std::string> AllCardNames;

    // In catalogue order and with their icons. With a profile they have its levels, and it gains an entry for each card
    // that it did not know.
    static Data::CardList BuildAllCards(const UnitFactory& factory, Data::PlayerProfile* profile);
    // Copies each card's level and experience from the profile.
    static void ApplyProgress(const Data::CardList& cards, Data::PlayerProfile& profile);

    // The name is the spaced display form, "Cannon Tower", whereas the factory's template object
    // is called "CannonTower". It is a plain string, so a misspelling still compiles.
    static Data::Card BuildCannonTower(const UnitFactory& factory) { return Build("Cannon Tower", factory); }
    static Data::Card BuildGunTower(const UnitFactory& factory) { return Build("Gun Tower", factory); }
    static Data::Card BuildShotgunTower(const UnitFactory& factory) { return Build("Shotgun Tower", factory); }
    static Data::Card BuildScout(const UnitFactory& factory) { return Build("Scout", factory); }
    static Data::Card BuildWarrior(const UnitFactory& factory) { return Build("Warrior", factory); }
    static Data::Card BuildSniperTower(const UnitFactory& factory) { return Build("Sniper Tower", factory); }
    static Data::Card BuildSentryTower(const UnitFactory& factory) { return Build("Sentry Tower", factory); }
    static Data::Card BuildTank(const UnitFactory& factory) { return Build("Tank", factory); }
    static Data::Card BuildRaider(const UnitFactory& factory) { return Build("Raider", factory); }
    static Data::Card BuildInterceptor(const UnitFactory& factory) { return Build("Interceptor", factory); }
    static Data::Card BuildSwarmling(const UnitFactory& factory) { return Build("Swarmling", factory); }
    static Data::Card BuildJuggernaut(const UnitFactory& factory) { return Build("Juggernaut", factory); }
    static Data::Card BuildWatchTower(const UnitFactory& factory) { return Build("Watch Tower", factory); }
    static Data::Card BuildHornetTower(const UnitFactory& factory) { return Build("Hornet Tower", factory); }
    static Data::Card BuildFlakTower(const UnitFactory& factory) { return Build("Flak Tower", factory); }
    static Data::Card BuildBurstTower(const UnitFactory& factory) { return Build("Burst Tower", factory); }
    static Data::Card BuildRailgunTower(const UnitFactory& factory) { return Build("Railgun Tower", factory); }
    static Data::Card BuildBastionTower(const UnitFactory& factory) { return Build("Bastion Tower", factory); }
    static Data::Card BuildVolleyTower(const UnitFactory& factory) { return Build("Volley Tower", factory); }
    static Data::Card BuildMortarTower(const UnitFactory& factory) { return Build("Mortar Tower", factory); }
    static Data::Card BuildWisp(const UnitFactory& factory) { return Build("Wisp", factory); }
    static Data::Card BuildSprinter(const UnitFactory& factory) { return Build("Sprinter", factory); }
    static Data::Card BuildBerserker(const UnitFactory& factory) { return Build("Berserker", factory); }
    static Data::Card BuildBulwark(const UnitFactory& factory) { return Build("Bulwark", factory); }
    static Data::Card BuildPhantom(const UnitFactory& factory) { return Build("Phantom", factory); }
    static Data::Card BuildAssassin(const UnitFactory& factory) { return Build("Assassin", factory); }
    static Data::Card BuildGuardian(const UnitFactory& factory) { return Build("Guardian", factory); }
    static Data::Card BuildColossus(const UnitFactory& factory) { return Build("Colossus", factory); }

private:
    using Prefab = const UnitFactory::Prefab&;

    // The view doesn't own its text, so the caller's string must last for the whole call; the
    // literals above do.
    static Data::Card Build(std::string_view cardName, const UnitFactory& factory);
    // Health, damage, range and cooldown are neighbouring floats, so two swapped arguments compile
    // without a warning. A tower has no speed to pass.
    static Data::Card Tower(std::string_view id, std::string_view display, std::string_view desc, int cost,
                            Prefab prefab, float hp, float damage, float range, float cooldown, Engine::Vec2i size,
                            Data::AttackType attack);
    // Differs from Tower in its tail: speed and target filter come after the cooldown, and the
    // size is last.
    static Data::Card Troop(std::string_view id, std::string_view display, std::string_view desc, int cost,
                            Prefab prefab, float hp, float damage, float range, float cooldown, float speed,
                            Data::TargetFilter filter, Engine::Vec2i size);
};

} // namespace Tavrin::Bootstrap
