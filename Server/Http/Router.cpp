#include "Server/Http/Router.h"

#include "Server/Support/Log.h"

namespace Tavrin::Server {
namespace {

constexpr std::size_t SiteThreads = 2;
constexpr std::size_t SiteBacklog = 4096;

Response OnlyAllowed(const char* methods) {
    Response response =
        Response::From(Answer::Refusal(Status::MethodNotAllowed, "that cannot be done at this address"));
    response.headers.emplace_back("Allow", methods);
    return response;
}

} // namespace

Router::Router(const Api::Settings& apiSettings, std::filesystem::path siteFolder,
               std::vector<std::string> allowedOrigins)
    : guard(std::move(allowedOrigins)), api(apiSettings), site(std::move(siteFolder)),
      siteWorkers(SiteThreads, SiteBacklog) {}

void Router::Handle(Request request, Responder respond) {
    if (request.method == "POST") {
        if (std::optional<Answer> refusal = guard.Refusal(request))
            return respond(Response::From(*std::move(refusal)));
        api.Handle(request.path, request.body, request.client,
                   [respond = std::move(respond)](Answer answer) { respond(Response::From(std::move(answer))); });
    } else if (request.path.starts_with(Api::PathPrefix)) {
        respond(OnlyAllowed("POST"));
    } else if (request.method == "GET" || request.method == "HEAD") {
        ServeFile(std::move(request), respond);
    } else {
        respond(OnlyAllowed("GET, HEAD"));
    }
}

void Router::ServeFile(Request request, const Responder& respond) {
    const bool accepted = siteWorkers.TryPost([this, request = std::move(request), respond] {
        try {
            respond(site.Serve(request));
        } catch (const std::exception& error) {
            Log(error.what());
            respond(Response::From(Answer::Fault()));
        }
    });
    if (!accepted)
        respond(Response::From(Answer::Busy()));
}

} // namespace Tavrin::Server
