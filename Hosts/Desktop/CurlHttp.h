#pragma once

#include "Engine/Platform/HttpTransport.h"

#include <cstddef>
#include <memory>

namespace Tavrin::Hosts {

// HTTP through libcurl, moved on from the frame loop. It speaks http and https only, wherever a redirect points.
class CurlHttp final : public Engine::HttpTransport {
public:
    // A longer answer fails the request, so that no server can fill the memory.
    static constexpr std::size_t MaxAnswerBytes = std::size_t{4} << 20;

    // A transfer fails once its server has sent nothing for this long, since a request without a time-out of its own
    // would otherwise wait for ever on a connection that is silently dead. Since libcurl averages the speed over a few
    // seconds, a request that has sent a body gives up some seconds later.
    static constexpr int StallSeconds = 30;

    explicit CurlHttp(int stallSeconds = StallSeconds);

    std::unique_ptr<Engine::HttpCall> Send(const Engine::HttpRequest& request) override;
    void Poll() override;

private:
    // libcurl's set of running transfers. The calls share it, so that they may outlive this object.
    std::shared_ptr<void> transfers;
    long stallSeconds;
};

} // namespace Tavrin::Hosts
