#pragma once

#include "Server/Http/HttpServer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Tavrin::Server {

// What the command line can set. Every default works as it stands.
struct Options {
    std::string listen = "127.0.0.1:8080";
    std::string database = "tavrin.db";
    std::string site = DefaultSite().string();
    std::string googleClientId;
    std::string googleKeys = "https://www.googleapis.com/oauth2/v3/certs";
    std::size_t connectionsPerAddress = HttpServer::DefaultConnectionsPerAddress;
    std::vector<std::string> trustedProxies;
    // Sites other than the server's own whose pages may call it, such as "https://arena.example".
    std::vector<std::string> allowedOrigins;

    // The browser build that was made beside this program.
    static std::filesystem::path DefaultSite();
};

// Serves until the process is told to stop. Throws when the server cannot start.
void Serve(const Options& options);

} // namespace Tavrin::Server
