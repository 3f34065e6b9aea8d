/*
 * Runs HTTP requests side by side on one libcurl multi handle, without blocking the caller. `Send`
 * sets up a transfer and adds it to the shared set, but bytes move only while `Poll` is called.
 * `Poll` then passes the result of each ended transfer to its call, which it finds through the
 * pointer stored in the transfer. Destroying a call takes its transfer out of the set, whether it
 * has ended or not.
 */
#include "Hosts/Desktop/CurlHttp.h"

#include <curl/curl.h>

#include <stdexcept>

namespace Tavrin::Hosts {
namespace {

constexpr const char* Protocols = "http,https";
constexpr long MaxRedirects = 20;

class CurlCall final : public Engine::HttpCall {
public:
    CurlCall(std::shared_ptr<CURLM> running, const Engine::HttpRequest& request, long stallSeconds)
        : transfers(std::move(running)) {
        Set(CURLOPT_URL, request.url.c_str());
        Set(CURLOPT_PROTOCOLS_STR, Protocols);
        Set(CURLOPT_REDIR_PROTOCOLS_STR, Protocols);
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, MaxRedirects);
        // Zero means no limit to libcurl, which leaves only the stall limits below to end the
        // request.
        Set(CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
        // Even a request that may take for ever gives up on a server that has stopped talking.
        Set(CURLOPT_CONNECTTIMEOUT, stallSeconds);
        Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        Set(CURLOPT_LOW_SPEED_TIME, stallSeconds);
        // Otherwise abandoning a request would hold up the frame until its name lookup has ended.
        Set(CURLOPT_QUICK_EXIT, 1L);
        Set(CURLOPT_WRITEFUNCTION, &Receive);
        // libcurl keeps this address, so a call must stay where it was made; `Send` makes it on
        // the heap.
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_PRIVATE, this);
        if (request.jsonBody) {
            // The backend is sent one header of ours and none of libcurl's own: neither "Accept: */*" nor, for a large
            // body, "Expect: 100-continue", which would hold the body back for a second from a server that ignores it.
            curl_slist* list = nullptr;
            for (const char* header : {"Content-Type: application/json", "Accept:", "Expect:"}) {
                // A failed append returns null and leaves the old list intact, so that list is
                // kept and still freed.
                if (curl_slist* longer = curl_slist_append(list, header))
                    list = longer;
            }
            headers.reset(list);
            Set(CURLOPT_HTTPHEADER, headers.get());
            // Set before the body, because libcurl copies as many bytes as this says and would
            // otherwise stop at the first zero byte.
            Set(CURLOPT_POSTFIELDSIZE, static_cast<long>(request.jsonBody->size()));
            Set(CURLOPT_COPYPOSTFIELDS, request.jsonBody->data());
        }
        curl_multi_add_handle(transfers.get(), transfer.get());
    }

    ~CurlCall() override { curl_multi_remove_handle(transfers.get(), transfer.get()); }

    static CurlCall& Of(CURL* transfer) {
        void* call = nullptr;
        curl_easy_getinfo(transfer, CURLINFO_PRIVATE, &call);
        return *static_cast<CurlCall*>(call);
    }

    void Finish(CURLcode result) {
        if (result != CURLE_OK) {
            // `Receive` refusing a piece ends the transfer with this code.
            const bool tooLong = result == CURLE_WRITE_ERROR;
            response = {.transportError = tooLong ? "The answer is too long" : curl_easy_strerror(result)};
            return;
        }
        long status = 0;
        curl_easy_getinfo(transfer.get(), CURLINFO_RESPONSE_CODE, &status);
        // An HTTP error such as 404 also lands here, with its status and body and no transport
        // error.
        response = {.status = static_cast<int>(status), .body = std::move(body)};
    }

private:
    template <class Value>
    void Set(CURLoption option, Value value) {
        curl_easy_setopt(transfer.get(), option, value);
    }

    static std::size_t Receive(char* bytes, std::size_t /*always 1*/, std::size_t count, void* call) {
        std::string& received = static_cast<CurlCall*>(call)->body;
        // The body never exceeds the limit, so the subtraction cannot wrap. With 4,194,300 of
        // 4,194,304 bytes received, a piece of 4 still fits and one of 5 fails the request.
        if (count > CurlHttp::MaxAnswerBytes - received.size())
            return 0;
        received.append(bytes, count);
        return count;
    }

    // Members are destroyed from the last up, so the transfer goes before the header list it uses,
    // and both before this share of the set.
    std::shared_ptr<CURLM> transfers;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> transfer{curl_easy_init(), curl_easy_cleanup};
    std::string body;
};

} // namespace

CurlHttp::CurlHttp(int stallSeconds) : stallSeconds(stallSeconds) {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        throw std::runtime_error("the HTTP client could not be started");
    transfers = std::shared_ptr<CURLM>(curl_multi_init(), curl_multi_cleanup);
}

std::unique_ptr<Engine::HttpCall> CurlHttp::Send(const Engine::HttpRequest& request) {
    return std::make_unique<CurlCall>(transfers, request, stallSeconds);
}

void CurlHttp::Poll() {
    int count = 0;
    curl_multi_perform(transfers.get(), &count);
    while (const CURLMsg* ended = curl_multi_info_read(transfers.get(), &count))
        CurlCall::Of(ended->easy_handle).Finish(ended->data.result);
}

} // namespace Tavrin::Hosts
