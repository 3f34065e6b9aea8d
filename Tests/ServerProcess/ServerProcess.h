#pragma once

#include "Tests/ServerProcess/HttpClient.h"
#include "Tests/ServerProcess/TempFolder.h"

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>

namespace Tavrin::Tests {

// The real tavrin-server as a child process, on a free port of loopback (127.0.0.1, or [::1] where asked), with its
// database, site and log in a temporary folder. It can be stopped and started again on the same data, and it dies with
// this object or its thread.
class ServerProcess {
public:
    // By name, such as {"--site", folder}. These replace the defaults.
    using Flags = std::map<std::string, std::string>;

    static constexpr const char* Ipv4Loopback = "127.0.0.1";
    static constexpr const char* Ipv6Loopback = "[::1]";

    using WallTime = std::chrono::system_clock::time_point;

    // `host` is Ipv4Loopback or Ipv6Loopback. With `runFrom` the server's wall clock starts there at its first start
    // and runs on across restarts, so that a test can know the day and the week that the server sees.
    explicit ServerProcess(Flags flags = {}, std::string host = Ipv4Loopback,
                           std::optional<WallTime> runFrom = std::nullopt);
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess();

    // Returns once the server listens. Throws with its log if it ends first.
    void Start(int wantedPort = 0);

    // Sends SIGTERM and returns the exit status. A sanitizer's finding makes it other than 0.
    int Stop();
    void Kill();

    // Returns the exit status, or 128 plus the signal that ended the server.
    int Wait();

    bool IsRunning() const { return pid != 0; }
    pid_t Pid() const { return pid; }
    int Port() const { return port; }

    // Such as "http://127.0.0.1:40123" or "http://[::1]:40123", without a final slash.
    std::string Url() const;

    // On a connection of its own.
    HttpReply Post(std::string_view path, std::string_view body) const;

    // Descriptors are counted for the whole process, so a test gives the server few of them rather than have it run out
    // of many: this leaves it `room` beyond what it holds now, until its next start. False where it cannot be done.
    bool LeaveDescriptors(std::size_t room) const;

    // Runs the server on a wall clock of its own from its next start, as libfaketime reads it: an offset from the real
    // clock such as "+181d" or "-120", or "@2027-01-10 23:59:30" (local time) for the moment at which the server
    // starts. Called again, it moves the running server's clock. The steady clock, and so every time-out, stays real.
    void SetClock(const std::string& clock);

    // The setting for SetClock that puts the server's wall clock at `moment`.
    static std::string ClockAt(WallTime moment);

    // The server's wall clock where it was given one to run from, else the machine's.
    WallTime Now() const;

    // Everything written since the last start.
    std::string Log() const;
    void WaitForLog(std::string_view text);

    // The site is the folder "site" in here, which does not exist until a file is written to it.
    const TempFolder& Folder() const { return folder; }
    std::filesystem::path DatabaseFile() const { return flags.at("--database"); }

private:
    TempFolder folder;
    Flags flags;
    std::string host;
    bool ownClock = false;
    std::optional<WallTime> runFrom;
    std::chrono::steady_clock::time_point firstStart;
    pid_t pid = 0;
    int port = 0;
    // While the server is stopped, a socket bound to its port, so that no other test's server is given the port
    // before this one starts on it again.
    int portHold = -1;
};

} // namespace Tavrin::Tests
