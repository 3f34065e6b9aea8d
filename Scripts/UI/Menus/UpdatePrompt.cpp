/*
 * Builds the update overlay once, with an empty body, and fills it whenever the update service
 * reports a newer version. Each report rewrites the body, shows or removes the button that puts
 * the update off, and then shows the screen.
 */
#include "Scripts/UI/Menus/UpdatePrompt.h"

#include "Engine/Foundation/Strings.h"

#include <fmt/core.h>

namespace Tavrin::UI {

using namespace Engine;
using Core::UpdateService;

namespace {

constexpr float BytesPerMegabyte = 1024 * 1024;

std::string Announcement(const UpdateService::Info& info) {
    std::string text = info.required ? "This version is no longer supported and must be updated to keep playing."
                                     : "A newer version of Tavrin Arena is available.";
    // Empty notes are left out together with their blank line.
    if (!info.notes.empty())
        text += "\n\n" + info.notes;
    // A size of zero or less gives no download line. 52,428,800 bytes divided by 1,048,576 gives
    // 50 MB.
    if (info.size > 0)
        text += fmt::format("\n\nDownload size: {} MB",
                            Strings::Fixed(static_cast<float>(info.size) / BytesPerMegabyte, 0));
    return text;
}

} // namespace

void UpdatePrompt::BuildUpdatePrompt(SceneObject& canvas) {
    const MenuLayout layout = OverlayRoot(canvas, "UpdateScreen", 0.92f);
    layout.Backdrop({0, 0}, {880, 720});
    layout.Text("Title", "UPDATE AVAILABLE",
                {.at = {0, 250}, .size = {820, 80}, .font = 56, .color = UiKit::Gold, .shadow = 4});
    updateBody = layout.Text("Body", "",
                             {.at = {0, 60},
                              .size = {760, 300},
                              .font = 32,
                              .color = MenuLayout::BodyText,
                              .lineSpacing = 0.7f,
                              .wraps = true});
    layout.Button("DownloadButton", "DOWNLOAD",
                  {.at = {0, -160}, .size = {560, 120}, .font = 44, .color = UiKit::Green}, OnUpdateDownloadPressed);
    updateLater =
        layout.Button("LaterButton", "LATER", {.at = {0, -285}, .size = {340, 92}, .font = 34, .color = UiKit::Slate},
                      Callback(this, &UpdatePrompt::OnUpdateLaterPressed));

    // Subscribed last, since ShowUpdatePrompt uses both handles without a check and they must be
    // set by then.
    UpdateService::OnUpdateAvailable.Subscribe(this, &UpdatePrompt::ShowUpdatePrompt);
}

void UpdatePrompt::ShowUpdatePrompt(const UpdateService::Info& info) {
    updateBody->content = Announcement(info);
    // Set on every report, so that an optional update after a required one brings the button back.
    updateLater->Owner().SetActive(!info.required);
    Show();
}

} // namespace Tavrin::UI
