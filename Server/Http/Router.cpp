/*
 * Sorts requests by method first and path second. A POST passes the cross-site guard and then
 * reaches the API; a GET or HEAD outside the API's prefix is queued for the site's files; the rest
 * is answered at once, with a preflight answer or a refusal. Answers travel back through the
 * responder, which may be called on a site worker rather than on the thread that called in.
 */
#include "Server/Http/Router.h"

#include "Server/Support/Log.h"

namespace Tavrin::Server {
namespace {

constexpr std::size_t SiteThreads = 2;
constexpr std::size_t SiteBacklog = 4096;

// How long a browser may reuse the answer to its question whether another site may call the API.
constexpr const char* PreflightSeconds = "600";

Response OnlyAllowed(const char* methods) {
    Response response =
        Response::From(Answer::Refusal(Status::MethodNotAllowed, "that cannot be done at this address"));
    response.headers.emplace_back("Allow", methods);
    return response;
}

// Lets the page of a site named in the settings read the answer.
void AllowOrigin(Response& response, const std::string& origin) {
    response.headers.emplace_back("Access-Control-Allow-Origin", origin);
    // The answer differs by origin, so a cache must not hand one site's copy to another.
    response.headers.emplace_back("Vary", "Origin");
}

// Before a page on another site sends JSON, its browser asks whether it may, with OPTIONS.
Response Preflight(const std::string& origin) {
    Response response{.status = Status::NoContent,
                      .headers = {{"Access-Control-Allow-Methods", "POST"},
                                  {"Access-Control-Allow-Headers", "Content-Type"},
                                  {"Access-Control-Max-Age", PreflightSeconds}}};
    AllowOrigin(response, origin);
    return response;
}

} // namespace

Router::Router(const Api::Settings& apiSettings, std::filesystem::path siteFolder,
               std::vector<std::string> allowedOrigins)
    : guard(std::move(allowedOrigins)), api(apiSettings), site(std::move(siteFolder)),
      siteWorkers(SiteThreads, SiteBacklog) {}

void Router::Handle(Request request, Responder respond) {
    // Tested before the path, so a POST outside the API's prefix also goes to the API and never to
    // the files.
    if (request.method == "POST") {
        HandleCall(std::move(request), std::move(respond));
    } else if (request.method == "OPTIONS" && request.path.starts_with(Api::PathPrefix)) {
        const std::optional<std::string> origin = guard.NamedOrigin(request);
        respond(origin ? Preflight(*origin) : OnlyAllowed("POST"));
    } else if (request.path.starts_with(Api::PathPrefix)) {
        respond(OnlyAllowed("POST"));
    } else if (request.method == "GET" || request.method == "HEAD") {
        ServeFile(std::move(request), respond);
    } else {
        respond(OnlyAllowed("GET, HEAD"));
    }
}

void Router::HandleCall(Request request, Responder respond) {
    // Wraps refusals and API answers alike, so that a page of a named site can read either. It
    // owns its origin and responder and can therefore outlive this call.
    const auto answer = [origin = guard.NamedOrigin(request), respond = std::move(respond)](Answer answer) {
        Response response = Response::From(std::move(answer));
        if (origin)
            AllowOrigin(response, *origin);
        respond(response);
    };
    if (std::optional<Answer> refusal = guard.Refusal(request))
        return answer(*std::move(refusal));
    api.Handle(request.path, request.body, request.client, answer);
}

void Router::ServeFile(Request request, const Responder& respond) {
    // The request is moved into the job but the responder is copied, since it is still needed
    // below when the queue is full.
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
