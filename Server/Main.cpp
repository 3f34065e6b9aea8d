/*
 * Turns the command line into Options, whose initial values are the defaults, and hands them to
 * Serve, which blocks until the server stops. The exit status tells a normal stop from a failure.
 */
#include "Server/Serve.h"
#include "Server/Support/Log.h"

#include <CLI/CLI.hpp>

namespace {

// More than any process here may have open.
constexpr int MaxConnectionsPerAddress = 1 << 20;

} // namespace

int main(int argc, char** argv) {
    using namespace Tavrin::Server;

    Options options;
    CLI::App app("The Tavrin Arena backend: accounts, ratings, guilds, friends and the browser build.");
    // Must come before the options are added, as it applies only to later ones; it makes the help
    // text show their defaults.
    app.option_defaults()->always_capture_default();
    app.add_option("--listen", options.listen, "Where to listen; port 0 takes any free one")->type_name("HOST:PORT");
    app.add_option("--database", options.database, "The SQLite file, created if missing")->type_name("FILE");
    app.add_option("--site", options.site, "The folder of files to serve")->type_name("DIR");
    app.add_option("--google-client-id", options.googleClientId, "Turns Google sign-in on")->type_name("ID");
    app.add_option("--google-keys", options.googleKeys, "Where Google publishes its signing keys")->type_name("URL");
    app.add_option("--connections-per-address", options.connectionsPerAddress,
                   "How many connections one address may hold at once")
        ->type_name("N")
        ->check(CLI::Range(1, MaxConnectionsPerAddress));
    app.add_option("--trusted-proxy", options.trustedProxies,
                   "A proxy whose X-Forwarded-For names the client; may be repeated")
        ->type_name("ADDRESS");
    app.add_option("--allowed-origin", options.allowedOrigins,
                   "Another site whose pages may call the API; may be repeated")
        ->type_name("ORIGIN");
    // Returns from main by itself on a bad argument or a request for help, so no server starts
    // then; help exits with 0.
    CLI11_PARSE(app, argc, argv);

    try {
        Serve(options);
    } catch (const std::exception& error) {
        Log(std::string("error: ") + error.what());
        return EXIT_FAILURE;
    }
    // Reached only when Serve returned without throwing.
    Log("stopped");
    return EXIT_SUCCESS;
}
