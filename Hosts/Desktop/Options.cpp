/*
 * Declares the flags with CLI11 and fills an `Options` from them. The window size and the seed go
 * through strict number parsers, and the addresses through a validator that also tidies them. All
 * of these run inside `app.parse`, so what they refuse surfaces there as a CLI11 error, which
 * `Parse` turns into a single runtime_error.
 */
#include "Hosts/Desktop/Options.h"

#include "Engine/Foundation/Strings.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>

namespace Tavrin::Hosts {
namespace {

constexpr int LargestWindowSide = 16384;

// Digits only, and within the type's range.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number number{};
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    // Parsing stops at the first character that does not fit, so the check of the end is what
    // refuses "540px". Empty text is an error already.
    return error == std::errc() && end == text.end() ? std::optional(number) : std::nullopt;
}

Engine::Vec2i ParseWindowSize(std::string_view text) {
    const std::size_t cross = text.find('x');
    // A side that cannot be read counts as 0, which the range check below refuses. Without an 'x'
    // the whole text is taken as the width and the height is 0; "540x" and "540x960x2" fail by
    // their second part.
    const int width = ParseNumber<int>(text.substr(0, cross)).value_or(0);
    const int height = cross == text.npos ? 0 : ParseNumber<int>(text.substr(cross + 1)).value_or(0);
    if (std::min(width, height) < 1 || std::max(width, height) > LargestWindowSide)
        throw CLI::ValidationError("--window", "expected a size such as 540x960");
    return {width, height};
}

std::uint64_t ParseSeed(std::string_view text) {
    if (const auto seed = ParseNumber<std::uint64_t>(text))
        return *seed;
    throw CLI::ValidationError("--seed", "expected a whole number, 0 or more");
}

// The game appends paths to these addresses, so a final slash is dropped.
CLI::Validator Address(const std::vector<std::string>& schemes) {
    // The schemes are copied in, as the check outlives this call. The text comes by reference, so
    // that `transform` stores the trimmed form.
    const auto check = [schemes](std::string& url) -> std::string {
        // For text of slashes alone the search gives npos, and npos + 1 wraps to 0, which erases
        // everything. The empty address that is left passes the check below.
        url.erase(url.find_last_not_of('/') + 1);
        const auto begins = [&](const std::string& scheme) { return url.starts_with(scheme); };
        if (url.empty() || std::any_of(schemes.begin(), schemes.end(), begins))
            return {};
        return "expected an address that begins with " + Engine::Strings::Join(schemes, " or ");
    };
    return {check, ""};
}

} // namespace

std::optional<Options> Options::Parse(int argc, const char* const* argv) {
    Options options;
    CLI::App app("Tavrin Arena: a real-time card battle for the board.", "tavrin-arena");
    app.add_option("--data-dir", options.dataDir, "Where progress is kept (default: the user's data folder)")
        ->type_name("DIR");
    // The callbacks write to the local `options` by reference, which holds because they run during
    // `app.parse`.
    app.add_option_function<std::string>(
           "--window", [&](const std::string& text) { options.windowSize = ParseWindowSize(text); },
           "The window's size (default: a portrait that fits the display)")
        ->type_name("WxH");
    app.add_option("--document-url", options.documentUrl, "The address of the game's server (default: play offline)")
        ->type_name("URL")
        ->transform(Address({"http://", "https://"}));
    app.add_option("--update-host", options.updateHost, "Where to ask for a newer version (default: nowhere)")
        ->type_name("URL")
        ->transform(Address({"http://", "https://"}));
    app.add_option("--privacy-site", options.privacySite,
                   "Where privacy.html is when offline (default: the shipped copy)")
        ->type_name("URL")
        ->transform(Address({"http://", "https://", "file://"}));
    app.add_option_function<std::string>(
           "--seed", [&](const std::string& text) { options.seed = ParseSeed(text); },
           "The seed of the random numbers (default: a new one each run)")
        ->type_name("N");

    // CallForHelp is itself a ParseError, so it has to be caught first, or asking for help would
    // end as a failure.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw std::runtime_error(std::string(error.what()) + " (see --help)");
    }
    return options;
}

} // namespace Tavrin::Hosts
