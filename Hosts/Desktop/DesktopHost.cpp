#include "Hosts/Desktop/DesktopHost.h"

#include "Hosts/Desktop/Folders.h"
#include "Hosts/Desktop/SdlEvents.h"

#include <fcntl.h>
#include <unistd.h>

#include <random>
#include <thread>

namespace Tavrin::Hosts {
namespace {

using Clock = std::chrono::steady_clock;

// The loop's own limit, for drivers that do not wait for the display, as a share of the refresh period. It is a little
// short, so that where the driver does wait, no refresh is slept through.
constexpr double ShortestFrame = 0.95;

} // namespace

DesktopHost::DesktopHost(const Options& options, Engine::Scene::Builder buildScene)
    : window(options.windowSize), device(options),
      storage(options.dataDir.empty() ? Folders::UserData() : std::filesystem::path(options.dataDir),
              FileStorage::Sharing::TakingTurns),
      resources(Folders::Resources()),
      app({.device = device,
           .log = log,
           .storage = storage,
           .resourceFiles = resources,
           .audio = audio,
           .http = http,
           .keyboard = *this},
          window.Surface(), options.seed.value_or(std::random_device()()), std::move(buildScene)) {
    window.SetIcon(resources.Read("icon.png").value_or(""));
    OpenSound();
}

void DesktopHost::Run() {
    for (Clock::time_point last = Clock::now(); PostEvents() && !Engine::PendingSaves::MayQuit();) {
        const Clock::time_point now = Clock::now();
        app.Frame(std::chrono::duration<float>(now - std::exchange(last, now)).count());
        window.Present(app.Draw());
        std::this_thread::sleep_until(now + window.RefreshPeriod() * ShortestFrame);
    }
    // Asked to end by the system, the game still tries once more to keep what waits.
    Engine::PendingSaves::TryNow();
}

// SDL reports typing all the time, so that no key is lost in the frame between a click and its box taking the
// keyboard. Starting it anew brings up an on-screen keyboard where there is one.
void DesktopHost::Open(const Engine::TextEntry& entry) {
    const Engine::Vec2 pointsPerPixel = window.SizeInPoints() / Engine::Vec2(window.Surface().size);
    const Engine::Vec2i corner = entry.box.min * pointsPerPixel;
    const Engine::Vec2i size = entry.box.Size() * pointsPerPixel;
    const SDL_Rect box{corner.x, corner.y, size.x, size.y};
    SDL_SetTextInputRect(&box);
    SDL_StartTextInput();
}

void DesktopHost::Close() {
    if (SDL_HasScreenKeyboardSupport())
        SDL_StopTextInput();
}

// Each sound system that is tried in vain complains at length on standard error. One line says it better.
void DesktopHost::OpenSound() {
    const int terminal = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    dup2(nowhere, STDERR_FILENO);
    const bool hasSound = audio.Open();
    dup2(terminal, STDERR_FILENO);
    close(nowhere);
    close(terminal);
    if (!hasSound)
        Engine::Log::Info("No sound device was found, so the game is silent");
}

// Closing the window while progress is not saved asks the player first (`PendingSaves::AskToQuit`); a request from the
// system, such as a terminal's interrupt, ends the game at once.
bool DesktopHost::PostEvents() const {
    SDL_PumpEvents();
    const Engine::Window surface = window.Surface();
    Engine::Screen::Resize(surface);
    const WindowSize size{.points = window.SizeInPoints(), .pixels = surface.size};
    for (SDL_Event event; SDL_PollEvent(&event);) {
        if (event.type == SDL_QUIT)
            return false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
            Engine::PendingSaves::AskToQuit())
            return false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            Engine::Screen::CameToFront();
        if (std::optional<Engine::InputEvent> input = Translate(event, size))
            Engine::Input::Post(std::move(*input));
    }
    return true;
}

} // namespace Tavrin::Hosts
