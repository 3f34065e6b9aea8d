/*
 * Builds a playable battle in an empty scene and then either shows the menus or goes straight into
 * a match. OnWake makes the templates, arena, players, camera and interface in turn, and each step
 * reads members that earlier ones filled. OnStart then brings up the services and picks the way
 * in. The player's profile and full card collection are kept as members, and every deck is picked
 * from that collection after its levels have been refreshed.
 */
#include "Scripts/Bootstrap/GameBootstrap.h"

#include "Engine/Graphics/Resources.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Scene/Scene.h"
#include "Scripts/AI/AIController.h"
#include "Scripts/Bootstrap/Arena.h"
#include "Scripts/Bootstrap/CardLibrary.h"
#include "Scripts/Core/Board/SimplePool.h"
#include "Scripts/Core/Board/TeamVisuals.h"
#include "Scripts/Core/Presentation/AudioManager.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Core/Services/AdService.h"
#include "Scripts/Core/Services/AuthBridge.h"
#include "Scripts/Core/Services/ProfileHandover.h"
#include "Scripts/Core/Services/UpdateService.h"
#include "Scripts/Data/MetaGame.h"
#include "Scripts/Data/ProfileService.h"
#include "Scripts/UI/PlaceholderAd.h"

namespace Tavrin::Bootstrap {

using namespace Core;
using namespace Engine;

namespace {

constexpr Color ClearColor{0.05f, 0.06f, 0.09f, 1};
constexpr Color BackgroundTint{0.62f, 0.65f, 0.72f, 1};
// What the camera shows round the board, in world units.
constexpr float BoardMargin = 1.0f;

} // namespace

// The order matters. The arena and the cards need the factory, the camera is framed from the grid,
// the background is handed to the camera controller, and the interface uses the font and pictures
// loaded just before it.
void GameBootstrap::OnWake() {
    // The pool is static state, so it is emptied before anything in this scene can draw on it.
    SimplePool::Clear();
    // Pellets of one fan fly close together, and would otherwise collide with each other.
    Physics::IgnoreLayerCollision(UnitFactory::ProjectilesLayer, UnitFactory::ProjectilesLayer);
    factory = std::make_unique<UnitFactory>(Scene::Create("Templates", &Owner()));
    CreateArena();
    CreateMatch();
    SetupCamera();
    CreateBackground();
    LoadInterfaceResources();
    BuildUI();
}

void GameBootstrap::OnStart() {
    AudioManager::Ensure();
    AuthBridge::Ensure();
    AccountService::Initialize();
    UI::PlaceholderAd::Install();
    AdService::Initialize();
    UpdateService::Check();
    // The exchange reads the flag and clears it in one step, so a rematch skips the menus for a
    // single start-up.
    if (std::exchange(SkipMenuOnce, false))
        EnterWhenInStep(&GameBootstrap::EnterBattle);
    else
        metaScreens->ShowEntry();
}

void GameBootstrap::CreateArena() {
    gridManager = Arena::CreateGrid(factory->TilePrefab.Get());
    Arena::CreateWalls(*gridManager);
    Arena::CreateMapWalls(*gridManager);
}

// The referee comes last, since it looks for all the others when it wakes.
void GameBootstrap::CreateMatch() {
    territorySystem = Scene::Create("TerritorySystem").Add<TerritorySystem>();
    gameTimer = Scene::Create("GameTimer").Add<GameTimer>();
    // Only the address is kept. The profile must be loaded before the collection, which takes its
    // levels from it, and both must be set before GetDeckCards runs.
    profile = &Data::ProfileService::Load();
    humanCollection = CardLibrary::BuildAllCards(*factory, profile);
    humanPlayer = CreatePlayer("Player_Human", Team::Blue, GetDeckCards(), false);
    // The computer gets the whole catalogue as its own records, with no profile behind them, so
    // the player's progress doesn't reach its cards.
    aiPlayer = CreatePlayer("Player_AI", Team::Red, CardLibrary::BuildAllCards(*factory, nullptr), true);
    humanEnergy = humanPlayer->Owner().Get<EnergySystem>();
    gameManager = Scene::Create("GameManager").Add<GameManager>();
    Scene::Create("ProfileHandover").Add<ProfileHandover>();
}

// The computer's controller is added last, so the player it is given already has its team, colours
// and cards.
PlayerController& GameBootstrap::CreatePlayer(std::string name, Team team, Data::CardList cards, bool isAI) {
    SceneObject& object = Scene::Create(std::move(name));
    object.Add<EnergySystem>();
    object.Add<CardHand>();
    auto& controller = object.Add<PlayerController>();
    controller.SetTeam(team);
    controller.SetPreferredColor(TeamVisuals::GetUnitColor(team));
    controller.SetOpponentDisplayColor(TeamVisuals::GetUnitColor(TeamExtensions::GetOpposite(team)));
    controller.SetCardCollection(std::move(cards));
    if (isAI)
        object.Add<AI::AIController>().Configure(&controller, nullptr);
    return controller;
}

// A camera already in the scene is reused. The board is framed once by hand because a resize event
// may never come.
void GameBootstrap::SetupCamera() {
    if (!Camera::Main())
        Scene::Create("Main Camera").Add<Camera>().Owner().tag = "MainCamera";
    Camera::Main()->backgroundColor = ClearColor;
    cameraController = Camera::Main()->Owner().GetOrAdd<CameraController>();
    FrameBoard();
    Screen::OnResized().Subscribe(this, &GameBootstrap::FrameBoard);
}

void GameBootstrap::FrameBoard() {
    // The margin is added to half extents, so it applies on every side: 12.5 by 20 becomes 13.5 by
    // 21.
    const Vec2 bounds = gridManager->HalfExtents() + BoardMargin;
    const auto insets = GetSafeAreaInsets();
    // Insets and bars are added as shares of the screen's height. With no insets, the board keeps
    // 1 - 0.17 - 0.10 = 0.73 of it.
    cameraController->Configure(*Camera::Main(), bounds.x, bounds.y, insets.bottom + BottomBarShare,
                                insets.top + TopBarShare);
}

void GameBootstrap::CreateBackground() {
    const Sprite* picture = Resources::LoadSprite("Art/bg/arena_bg");
    // Without the picture, the camera's clear colour is the backdrop.
    if (!picture)
        return;
    SceneObject& background = Scene::Create("ArenaBackground");
    background.Add<SpriteRenderer>(picture, SortingOrder::Background, BackgroundTint);
    cameraController->SetBackground(background, picture->size);
}

void GameBootstrap::LoadInterfaceResources() {
    // The font falls back to the default, so uiFont is set from here on; the two pictures may stay
    // null.
    uiFont = Resources::LoadFont("Fonts/Baloo2-ExtraBold");
    if (!uiFont)
        uiFont = &Resources::DefaultFont();
    panelSprite = Resources::LoadSprite("Art/ui/panel");
    circleSprite = Resources::LoadSprite("Art/ui/circle");
    UI::UiKit::Init(uiFont, panelSprite, circleSprite);
}

// Keeps the order of the validated deck and skips a name that has no card in the collection.
Data::CardList GameBootstrap::GetDeckCards() {
    SyncCollectionLevels();
    Data::CardList deck;
    for (const std::string& name : Data::MetaGame::GetValidDeck(*profile, CardLibrary::AllCardNames)) {
        if (Data::Card card = Data::FindCard(humanCollection, name))
            deck.push_back(std::move(card));
    }
    return deck;
}

void GameBootstrap::SyncCollectionLevels() {
    CardLibrary::ApplyProgress(humanCollection, *profile);
}

} // namespace Tavrin::Bootstrap
