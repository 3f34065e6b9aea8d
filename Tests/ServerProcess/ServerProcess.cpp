#include "Tests/ServerProcess/ServerProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Tavrin::Tests {
namespace {

constexpr const char* LogName = "server.log";
constexpr std::string_view Listening = "listening on http://";
constexpr std::chrono::minutes Patience{1};
constexpr std::chrono::milliseconds PollPause{5};
constexpr int SignalStatusBase = 128;

pid_t Spawn(std::vector<std::string> arguments, const std::filesystem::path& logFile) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(EXIT_FAILURE);
    }
    close(log);
    if (child < 0)
        throw std::runtime_error("could not start " + arguments[0]);
    return child;
}

} // namespace

ServerProcess::ServerProcess(Flags givenFlags, std::string givenHost)
    : flags(std::move(givenFlags)), host(std::move(givenHost)) {
    flags.try_emplace("--database", folder.Path() / "tavrin.db");
    flags.try_emplace("--site", folder.Path() / "site");
    Start();
}

ServerProcess::~ServerProcess() {
    Kill();
}

void ServerProcess::Start(int wantedPort) {
    Kill();
    std::vector<std::string> arguments{TAVRIN_SERVER_PROGRAM, "--listen", host + ":" + std::to_string(wantedPort)};
    for (const auto& [name, value] : flags)
        arguments.insert(arguments.end(), {name, value});
    pid = Spawn(std::move(arguments), folder.Path() / LogName);

    const std::string listening = std::string(Listening) + host + ":";
    WaitForLog(listening);
    const std::string log = Log();
    port = std::stoi(log.substr(log.find(listening) + listening.size()));
}

int ServerProcess::Stop() {
    if (IsRunning())
        kill(pid, SIGTERM);
    return Wait();
}

void ServerProcess::Kill() {
    if (!IsRunning())
        return;
    kill(pid, SIGKILL);
    Wait();
}

int ServerProcess::Wait() {
    int status = 0;
    if (!IsRunning() || waitpid(std::exchange(pid, 0), &status, 0) < 0)
        throw std::logic_error("the server is not running");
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
    few.rlim_cur = static_cast<rlim_t>(held) + room;
    return prlimit(pid, RLIMIT_NOFILE, &few, nullptr) == 0;
}

std::string ServerProcess::Log() const {
    return folder.Read(LogName);
}

void ServerProcess::WaitForLog(std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (std::chrono::steady_clock::now() < deadline) {
        siginfo_t ended{};
        waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT);
        if (Log().find(text) != std::string::npos)
            return;
        if (ended.si_pid != 0)
            throw std::runtime_error("the server ended with status " + std::to_string(Wait()) + ":\n" + Log());
        std::this_thread::sleep_for(PollPause);
    }
    Kill();
    throw std::runtime_error("the server never logged \"" + std::string(text) + "\":\n" + Log());
}

} // namespace Tavrin::Tests
