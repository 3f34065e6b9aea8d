#pragma once

#include "Server/Features/Api.h"
#include "Server/Http/CrossSiteGuard.h"
#include "Server/Http/Site.h"

namespace Tavrin::Server {

// Sends each request to the API or to the site's files, and answers a browser that asks whether a page on a site named
// in the settings may call the API.
class Router {
public:
    Router(const Api::Settings& apiSettings, std::filesystem::path siteFolder, std::vector<std::string> allowedOrigins);

    void Handle(Request request, Responder respond);

private:
    void HandleCall(Request request, Responder respond);
    void ServeFile(Request request, const Responder& respond);

    CrossSiteGuard guard;
    Api api;
    Site site;
    WorkerPool siteWorkers;
};

} // namespace Tavrin::Server
