#pragma once

#include "Engine/App/App.h"
#include "Engine/Platform/Keyboard.h"
#include "Hosts/Desktop/CurlHttp.h"
#include "Hosts/Desktop/DesktopDevice.h"
#include "Hosts/Desktop/FileStorage.h"
#include "Hosts/Desktop/GameWindow.h"
#include "Hosts/Desktop/TerminalLog.h"
#include "Hosts/Shared/FolderResources.h"
#include "Hosts/Shared/OpenAlAudio.h"

namespace Tavrin::Hosts {

// Runs the engine in a window, in real time, with the machine's disk, network and speakers.
class DesktopHost final : private Engine::Keyboard {
public:
    // Throws when the window cannot be opened.
    DesktopHost(const Options& options, Engine::Scene::Builder buildScene);

    // Returns when the window is closed, or the process is asked to end.
    void Run();

private:
    void Open(const Engine::TextEntry& entry) override;
    void Close() override;

    void OpenSound();
    // False when it is time to quit.
    bool PostEvents() const;

    GameWindow window;
    DesktopDevice device;
    TerminalLog log;
    FileStorage storage;
    FolderResources resources;
    OpenAlAudio audio;
    CurlHttp http;
    Engine::App app;
};

} // namespace Tavrin::Hosts
