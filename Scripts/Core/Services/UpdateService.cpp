/*
 * Fetches `version.json` from the update host and announces a newer version through
 * `OnUpdateAvailable`. `Check` starts `CheckRoutine` on a persistent runner, which hands the
 * answer to `Read` and keeps the outcome in `available`. `Download` takes the address from there,
 * so it needs a check that has found something. `checkStarted` bars a second check until `Forget`
 * clears it.
 */
#include "Scripts/Core/Services/UpdateService.h"

#include "Engine/Foundation/Json.h"
#include "Engine/Foundation/Log.h"
#include "Engine/Platform/Device.h"
#include "Engine/Platform/HttpExchange.h"
#include "Scripts/Core/Services/PersistentRunner.h"

#include <exception>

namespace Tavrin::Core {

using namespace Engine;

namespace {

constexpr float CheckTimeout = 10.0f;
// A document without a version code of its own names no version.
constexpr int FirstVersionCode = 1;

struct VersionJson {
    int versionCode = 0;
    std::string versionName;
    int minVersionCode = 0;
    std::string url;
    std::string notes;
    std::int64_t size = 0;

    void Describe(JsonFields& field) {
        field("versionCode", versionCode);
        field("versionName", versionName);
        field("minVersionCode", minVersionCode);
        field("url", url);
        field("notes", notes);
        field("size", size);
    }
};

// Anything but a web address is a path under the host. The "/" keeps "@elsewhere" or ".elsewhere" from changing it.
std::string DownloadAddress(const std::string& host, const std::string& url) {
    if (url.starts_with("http://") || url.starts_with("https://"))
        return url;
    // A "/" is put before `game.apk`, `/game.apk` is appended as it stands, and an empty address
    // gives the host itself.
    return url.empty() || url.starts_with('/') ? host + url : host + '/' + url;
}

} // namespace

bool UpdateService::checkStarted = false;
std::optional<UpdateService::Info> UpdateService::available;

std::string UpdateService::Host() {
    std::string host = Platform::Get().device.Setting("update-host");
    // Strips several slashes as well as one; a setting of nothing but slashes ends up empty and so
    // turns the check off.
    while (host.ends_with('/'))
        host.pop_back();
    return host;
}

int UpdateService::InstalledVersionCode() {
    try {
        return Platform::Get().device.VersionCode();
    } catch (const std::exception& failure) {
        Log::Warning("[Update] could not read versionCode: {}", failure.what());
        return 0;
    }
}

void UpdateService::Check() {
    // The flag is set before the host is looked at, so the first call uses up the check even when
    // no host is set.
    if (std::exchange(checkStarted, true) || Host().empty())
        return;
    if (const int installed = InstalledVersionCode(); installed > 0)
        PersistentRunner::Run("UpdateRunner", CheckRoutine(Host(), installed));
}

void UpdateService::Download() {
    if (available)
        Platform::Get().device.OpenUrl(available->url);
}

std::optional<UpdateService::Info> UpdateService::Read(const std::string& host, int installed,
                                                       const std::string& document) {
    std::string reason;
    const auto version = Json::Read<VersionJson>(document, &reason);
    // An empty document is passed over without a warning.
    if (!version && !document.empty())
        Log::Warning("[Update] bad version.json: {}", reason);
    // With 12 installed, a document naming 12 announces nothing and one naming 13 is an update.
    if (!version || version->versionCode < FirstVersionCode || version->versionCode <= installed)
        return std::nullopt;
    // With 12 installed, a minimum of 13 makes the update required, while a minimum of 12 leaves
    // it optional.
    return Info{.versionCode = version->versionCode,
                .versionName = version->versionName,
                .url = DownloadAddress(host, version->url),
                .notes = version->notes,
                .size = version->size,
                .required = installed < version->minVersionCode};
}

// The parameters are taken by value because the routine outlives the call to `Check`; references
// to its temporaries would dangle after the first wait.
Routine UpdateService::CheckRoutine(std::string host, int installed) {
    const HttpRequest request{.url = fmt::format("{}/version.json?installed={}", host, installed),
                              .timeoutSeconds = CheckTimeout};
    const HttpResponse response = co_await HttpExchange(request);
    if (!response.IsSuccess()) {
        Log::Info("[Update] check failed: {}", response.ErrorText());
        co_return;
    }

    available = Read(host, installed, response.body);
    if (!available)
        co_return;
    Log::Info("[Update] {} -> {}{}", installed, available->versionCode, available->required ? " (REQUIRED)" : "");
    // Raised only after `available` is set, so a listener can call `Download` at once.
    OnUpdateAvailable.Raise(*available);
}

} // namespace Tavrin::Core
