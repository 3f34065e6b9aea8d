/*
 * Performs one blocking HTTP transfer with libcurl and gathers the body in a string through a
 * callback. Every failure, be it the network, the time limit, an error status or an oversized
 * body, ends as one exception, so a partial document is never returned.
 */
#include "Server/Support/Download.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

namespace Tavrin::Server {
namespace {

constexpr long TimeoutSeconds = 5;
constexpr std::size_t MaxBytes = std::size_t{256} << 10;

std::size_t Collect(char* data, std::size_t /*always1*/, std::size_t count, void* target) {
    auto& document = *static_cast<std::string*>(target);
    // Taking fewer bytes than offered makes libcurl abort the transfer with a write error. The
    // test precedes the append, so the document never outgrows the limit, though it may reach it
    // exactly.
    if (document.size() + count > MaxBytes)
        return 0;
    document.append(data, count);
    return count;
}

} // namespace

std::string Download(const std::string& url) {
    const std::unique_ptr<CURL, void (*)(CURL*)> request(curl_easy_init(), curl_easy_cleanup);
    if (!request)
        throw std::runtime_error("the HTTP client could not start");

    std::string document;
    curl_easy_setopt(request.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(request.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(request.get(), CURLOPT_TIMEOUT, TimeoutSeconds);
    // Keeps libcurl from using signals for timeouts, which would be unsafe in a process with
    // several threads.
    curl_easy_setopt(request.get(), CURLOPT_NOSIGNAL, 1L);
    // Without this, the page sent with a status of 400 or above would be returned as if it were
    // the document.
    curl_easy_setopt(request.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(request.get(), CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(request.get(), CURLOPT_WRITEDATA, &document);
    if (const CURLcode result = curl_easy_perform(request.get()); result != CURLE_OK)
        throw std::runtime_error(curl_easy_strerror(result));
    return document;
}

} // namespace Tavrin::Server
