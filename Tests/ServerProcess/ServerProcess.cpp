/*
 * Runs the server as a child process whose output goes to a log file, and reads from that log the
 * port it listens on. Start ends a child still running, prepares clock, arguments and environment,
 * spawns the new one and waits for its listening line. Wait is the one place that reaps the child
 * and sets pid back to 0; Stop, Kill and a failed start go through it. It also binds a socket to
 * the port, which is held until the next Start or the destructor.
 */
#include "Tests/ServerProcess/ServerProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Tavrin::Tests {
namespace {

constexpr const char* LogName = "server.log";
constexpr const char* ClockName = "clock";
constexpr std::string_view Listening = "listening on http://";
constexpr std::chrono::minutes Patience{1};
constexpr std::chrono::milliseconds PollPause{5};
constexpr int SignalStatusBase = 128;

// The pointers lead into the strings themselves, so `texts` must outlive them and stay unchanged.
// The null at the end is what execve stops at.
std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// This process's environment, less libfaketime's own settings when the server is to have a clock of its own: the clock
// file is read only while no FAKETIME names another.
std::vector<std::string> Environment(const std::optional<std::filesystem::path>& clockFile) {
    std::vector<std::string> environment;
    // AddressSanitizer refuses to start when another library is loaded before its runtime, as a
    // preloaded libfaketime is, so that check is turned off. Inherited options are joined on:
    // "detect_leaks=0" gives "verify_asan_link_order=0:detect_leaks=0" in a single variable.
    std::string sanitizer = "verify_asan_link_order=0";
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable = *entry;
        if (clockFile && (variable.starts_with("FAKETIME") || variable.starts_with("LD_PRELOAD=")))
            continue;
        if (clockFile && variable.starts_with("ASAN_OPTIONS=")) {
            sanitizer += ":" + std::string(variable.substr(variable.find('=') + 1));
            continue;
        }
        environment.emplace_back(variable);
    }
    if (clockFile) {
        environment.insert(environment.end(), {std::string("LD_PRELOAD=") + TAVRIN_FAKETIME_LIBRARY,
                                               "FAKETIME_TIMESTAMP_FILE=" + clockFile->string(), "FAKETIME_NO_CACHE=1",
                                               "FAKETIME_DONT_FAKE_MONOTONIC=1", "FAKETIME_DISABLE_SHM=1",
                                               "NO_FAKE_STAT=1", "ASAN_OPTIONS=" + sanitizer});
    }
    return environment;
}

pid_t Spawn(std::vector<std::string> arguments, std::vector<std::string> environment,
            const std::filesystem::path& logFile) {
    // Built before the fork, because the child of a process with several threads may not allocate
    // memory: another thread could have held the allocator's lock.
    const std::vector<char*> argv = NullTerminated(arguments);
    const std::vector<char*> envp = NullTerminated(environment);

    // Emptied at each start, so that Start cannot find the listening line, and the port, of an
    // earlier run.
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    const pid_t child = fork();
    if (child == 0) {
        // The kernel sends this when the thread that forked ends, so the server does not outlive a
        // test that crashes.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        // Reached only if execve fails. It skips the exit handlers and buffers copied from the
        // parent, and WaitForLog then reports the status.
        _exit(EXIT_FAILURE);
    }
    close(log);
    if (child < 0)
        throw std::runtime_error("could not start " + arguments[0]);
    return child;
}

} // namespace

// A socket bound to the port on the loopback of `host`, or -1 where the port cannot be held.
int HoldPort(const std::string& host, int port) {
    // The socket is bound but never listens, so clients that try the port meanwhile are refused.
    const bool v6 = host == ServerProcess::Ipv6Loopback;
    const int held = socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (held < 0)
        return -1;
    sockaddr_in v4Address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port)), .sin_addr = {}};
    sockaddr_in6 v6Address{};
    v6Address.sin6_family = AF_INET6;
    v6Address.sin6_port = htons(static_cast<std::uint16_t>(port));
    v6Address.sin6_addr = in6addr_loopback;
    inet_pton(AF_INET, ServerProcess::Ipv4Loopback, &v4Address.sin_addr);
    const int bound = v6 ? bind(held, reinterpret_cast<const sockaddr*>(&v6Address), sizeof v6Address)
                         : bind(held, reinterpret_cast<const sockaddr*>(&v4Address), sizeof v4Address);
    if (bound != 0) {
        close(held);
        return -1;
    }
    return held;
}

// libfaketime's start-at setting, in the local time that the server shares with this process.
std::string ServerProcess::ClockAt(WallTime moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Room for the 20 characters of such a text with a four-digit year, and its closing null.
    std::array<char, sizeof "@YYYY-MM-DD hh:mm:ss"> text{};
    std::strftime(text.data(), text.size(), "@%Y-%m-%d %H:%M:%S", &local);
    return text.data();
}

ServerProcess::ServerProcess(Flags givenFlags, std::string givenHost, std::optional<WallTime> givenStart)
    : flags(std::move(givenFlags)), host(std::move(givenHost)), runFrom(givenStart),
      firstStart(std::chrono::steady_clock::now()) {
    // Flags given by the caller win, since try_emplace leaves an existing entry alone.
    flags.try_emplace("--database", folder.Path() / "tavrin.db");
    flags.try_emplace("--site", folder.Path() / "site");
    Start();
}

ServerProcess::~ServerProcess() {
    Kill();
    if (portHold >= 0)
        close(std::exchange(portHold, -1));
}

void ServerProcess::Start(int wantedPort) {
    Kill();
    // An "@" setting counts from the moment the process starts, so each start needs a fresh one:
    // run from 12:00:00 and restarted 90 seconds after the first start, the server begins at
    // 12:01:30. This replaces whatever SetClock was given before.
    if (runFrom)
        SetClock(ClockAt(Now()));
    // Port 0 lets the system choose, also on a restart; to come back on the same port, the caller
    // must ask for it.
    std::vector<std::string> arguments{TAVRIN_SERVER_PROGRAM, "--listen", host + ":" + std::to_string(wantedPort)};
    for (const auto& [name, value] : flags)
        arguments.insert(arguments.end(), {name, value});
    std::optional<std::filesystem::path> clockFile;
    if (ownClock)
        clockFile = folder.Path() / ClockName;
    // Held until the last moment, but no longer, as the child could not bind the port while this
    // socket has it.
    if (portHold >= 0)
        close(std::exchange(portHold, -1));
    pid = Spawn(std::move(arguments), Environment(clockFile), folder.Path() / LogName);

    const std::string listening = std::string(Listening) + host + ":";
    WaitForLog(listening);
    const std::string log = Log();
    // stoi stops at the first character that is no digit, so the rest of the log does not matter.
    port = std::stoi(log.substr(log.find(listening) + listening.size()));
}

int ServerProcess::Stop() {
    if (IsRunning())
        kill(pid, SIGTERM);
    return Wait();
}

// Does nothing when no server runs, whereas Stop then throws from Wait.
void ServerProcess::Kill() {
    if (!IsRunning())
        return;
    kill(pid, SIGKILL);
    Wait();
}

int ServerProcess::Wait() {
    int status = 0;
    // The pid is forgotten as it is reaped, so that no later signal can reach another process
    // given the same number.
    if (!IsRunning() || waitpid(std::exchange(pid, 0), &status, 0) < 0)
        throw std::logic_error("the server is not running");
    if (port != 0 && portHold < 0)
        portHold = HoldPort(host, port);
    // A server ended by SIGKILL, signal 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : SignalStatusBase + WTERMSIG(status);
}

std::string ServerProcess::Url() const {
    return "http://" + host + ":" + std::to_string(port);
}

HttpReply ServerProcess::Post(std::string_view path, std::string_view body) const {
    return HttpClient(port, host == Ipv6Loopback ? "::1" : "").Post(path, body);
}

bool ServerProcess::LeaveDescriptors(std::size_t room) const {
    const std::filesystem::path open = "/proc/" + std::to_string(pid) + "/fd";
    const auto held = std::distance(std::filesystem::directory_iterator(open), std::filesystem::directory_iterator());
    rlimit few{};
    if (prlimit(pid, RLIMIT_NOFILE, nullptr, &few) != 0)
        return false;
    // Only the soft limit changes: with 20 descriptors held and room for 5 it becomes 25. A value
    // above the hard limit is refused, and the result is false.
    few.rlim_cur = static_cast<rlim_t>(held) + room;
    return prlimit(pid, RLIMIT_NOFILE, &few, nullptr) == 0;
}

void ServerProcess::SetClock(const std::string& clock) {
    if (std::string_view(TAVRIN_FAKETIME_LIBRARY).empty())
        throw std::runtime_error("moving the server's clock needs libfaketime, which is not installed");
    // Written whole and then renamed, so that the server never reads half a setting.
    folder.Write("clock.next", clock + "\n");
    std::filesystem::rename(folder.Path() / "clock.next", folder.Path() / ClockName);
    // Stays set, so every later start reads the clock file too. A server already running without
    // one does not notice it.
    ownClock = true;
}

ServerProcess::WallTime ServerProcess::Now() const {
    if (!runFrom)
        return std::chrono::system_clock::now();
    // Measured on the steady clock, so that a change to the machine's wall clock does not shift
    // it.
    return *runFrom + std::chrono::duration_cast<WallTime::duration>(std::chrono::steady_clock::now() - firstStart);
}

std::string ServerProcess::Log() const {
    return folder.Read(LogName);
}

void ServerProcess::WaitForLog(std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (std::chrono::steady_clock::now() < deadline) {
        siginfo_t ended{};
        // Asked before the log is read: a server that writes the text and ends in between is still
        // found to have written it. WNOWAIT leaves the child to be reaped by Wait, and si_pid
        // stays 0 while it runs.
        waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT);
        if (Log().find(text) != std::string::npos)
            return;
        if (ended.si_pid != 0)
            throw std::runtime_error("the server ended with status " + std::to_string(Wait()) + ":\n" + Log());
        std::this_thread::sleep_for(PollPause);
    }
    // When the constructor's own start fails, no destructor will run, so the child has to be ended
    // here.
    Kill();
    throw std::runtime_error("the server never logged \"" + std::string(text) + "\":\n" + Log());
}

} // namespace Tavrin::Tests
