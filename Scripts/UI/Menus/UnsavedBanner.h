#pragma once

#include "Engine/Platform/Storage.h"
#include "Engine/Scene/Component.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"

namespace Tavrin::UI {

class SafeAreaFrame;

// Says across the top of every screen, a battle's too, that progress the player was shown is not yet saved, and why,
// for as long as the device refuses to write it; and then, for a moment, that it is saved. It takes no presses, so the
// game goes on beneath it.
class UnsavedBanner final : public Engine::Component {
public:
    // How long the news that progress was saved at last stays up, in real seconds.
    static constexpr float SavedNewsTime = 3;

    // Makes a canvas of its own, above the menus and the battle.
    void BuildUnsavedBanner();

    // Why the device refused, in a few words for the player.
    static const char* ReasonOf(Engine::Storage::Fault fault);

private:
    void OnFrame(float dt) override;
    void ShowUnsaved();
    void ShowSaved();

    Engine::Handle<SafeAreaFrame> column;
    Engine::Handle<Engine::Image> strip;
    Engine::Handle<Engine::Text> title;
    Engine::Handle<Engine::Text> reason;
    bool wasUnsaved = false;
    float savedNewsLeft = 0;
};

} // namespace Tavrin::UI
