/*
 * Passes the engine's requests for settings, links, sign-in, text entry, logging and resources to
 * the hosting page or the browser's globals, converting values between C++ and JavaScript on the
 * way. Nothing is cached here, so each call asks afresh.
 */
#include "Hosts/Web/PageServices.h"

namespace Tavrin::Hosts {

using emscripten::val;

std::string PageServices::DocumentUrl() const {
    return val::global("location")["href"].as<std::string>();
}

std::string PageServices::Setting(std::string_view name) const {
    return page.call<std::string>("setting", std::string(name));
}

void PageServices::OpenUrl(const std::string& url) {
    page.call<void>("openUrl", url);
}

bool PageServices::BeginPageSignIn() {
    page.call<void>("signIn");
    return true;
}

std::chrono::year_month_day PageServices::Today() const {
    const val now = val::global("Date").new_();
    // JavaScript counts months from 0 but days from 1, so 31 January arrives as 0 and 31, and only
    // the month is shifted. The getters give local time, not UTC.
    return std::chrono::year(now.call<int>("getFullYear")) / (now.call<int>("getMonth") + 1) / now.call<int>("getDate");
}

void PageServices::Open(const Engine::TextEntry& entry) {
    using enum Engine::ContentType;
    const std::string kind = entry.contentType == Password       ? "password"
                             : entry.contentType == EmailAddress ? "email"
                                                                 : "text";
    // The input element is laid over the box before it opens, so it does not appear where an
    // earlier entry left it.
    PlaceKeyboard(entry.box);
    page["keyboard"].call<void>("open", entry.text, kind, entry.characterLimit);
}

void PageServices::Close() {
    page["keyboard"].call<void>("close");
}

void PageServices::PlaceKeyboard(const Engine::Rect& box) {
    page["keyboard"].call<void>("place", box.min.x, box.min.y, box.Size().x, box.Size().y);
}

void PageServices::Write(Engine::LogLevel level, std::string_view line) {
    using enum Engine::LogLevel;
    val::global("console").call<void>(level == Error ? "error" : level == Warning ? "warn" : "info", std::string(line));
}

std::optional<std::string> PageServices::Read(const std::string& path) {
    const val bytes = page.call<val>("resource", path);
    // Undefined means there is no such resource; an empty one still yields an empty string.
    return bytes.isUndefined() ? std::nullopt : std::optional(bytes.as<std::string>());
}

} // namespace Tavrin::Hosts
