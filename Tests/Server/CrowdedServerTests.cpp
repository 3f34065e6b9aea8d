#include "Tests/Server/ServerTest.h"

#include <fmt/core.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <list>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace Tavrin::Server {
namespace {

using Tests::HttpClient;

// Hostile hosts crowd the real program from many loopback addresses, each within its share of connections, while
// honest players on other addresses are to be answered as usual.
constexpr int ConnectionCap = 16;
constexpr int ProxyHost = 250;
constexpr int HonestHosts = 8;
constexpr int FirstHonestHost = 60000;
constexpr int FirstCrowdingHost = 10;

// Descriptors that the server is left beyond what it holds at the start. It keeps some of them from clients, so this
// many connections are more than it lets them hold, and a download that also held its file would need two.
constexpr rlim_t Room = 300;
constexpr rlim_t ReadersRoom = 2 * Room;

// A site file far larger than what the kernel buffers of a client that does not read would take.
constexpr std::size_t LargeFileBytes = std::size_t{8} << 20;
// The receive buffer of a client that reads nothing: the window that it offers stays this small.
constexpr int SlowReaderBuffer = 4096;

// Clients that ask for the large file several times over and never read: a kernel that let each socket's queue grow
// as it would for a fast reader would hold megabytes for each of them.
constexpr int NeverReading = 256;
constexpr int AnswersAsked = 8;
constexpr std::size_t UnsentCeiling = 512 << 10;
// Reading the kernel's table of sockets costs a while where it lists many, so it is looked at a few times only.
constexpr int QueueLooks = 10;
constexpr std::chrono::milliseconds QueueLookPause{200};

constexpr std::size_t LargestBody = 128 << 10;
constexpr int StalledBodies = 3000;
// The bodies that wait for their last bytes share tens of megabytes; what each connection costs besides is a few
// kilobytes, twice that under the address sanitizer. A server that kept every stalled body would grow by
// StalledBodies × LargestBody, over 380 MB.
constexpr std::size_t MemoryCeiling = std::size_t{192} << 20;
// How long the stalled bodies are given to fall behind by the server's clock, which a busy machine may keep from
// reading them for a while.
constexpr std::chrono::milliseconds StallFallsBehind{1500};
// Freed memory that the address sanitizer holds back before it is reused, kept small so that what the server holds is
// what the ceiling counts.
constexpr const char* SmallQuarantine = ":quarantine_size_mb=8";
// Heads that never end, each as long as a head may be, from more connections than the server keeps heads for. A
// server that kept them all would grow by more than UnendedHeads × HeadBytes, over 130 MB, and keep most of it.
constexpr std::size_t HeadBytes = 16 << 10;
constexpr int UnendedHeads = 8000;
constexpr std::size_t HeadsCeiling = std::size_t{96} << 20;
// Between the parts of an honest request, long enough for the server to be waiting for the rest.
constexpr std::chrono::milliseconds SlowNetworkPause{50};
// A save from a phone that sends 1 KiB each pause, 8 KiB a second: below the least rate that the server holds bodies
// to, so that it falls behind within seconds, yet within the server's patience for a body.
constexpr std::size_t SlowSaveBytes = 40 << 10;
constexpr std::size_t SlowPhonePiece = 1 << 10;
constexpr std::chrono::milliseconds SlowPhonePause{125};

// Hostile hosts that keep opening connections and sending a byte, far more than the server has room for, each host
// within its share; the flood stops by itself.
constexpr int FloodHosts = 2000;
constexpr std::size_t FloodHeld = 3 * Room;
constexpr int MostFloodConnections = 200'000;
constexpr std::chrono::seconds FloodLasts{30};
constexpr std::chrono::seconds FloodFills{1};
// Between stalled bodies of the flood: 200 a second, so that the budget's few hundred of the largest bodies fill
// within two seconds and each has stalled for a little over a second when it is the oldest, while a slow save falls
// further behind the least rate within its first three seconds. Where the machine is busy the flood only slows.
constexpr std::chrono::milliseconds StalledBodyPause{5};

class CrowdedServer : public ProgramTest {
protected:
    CrowdedServer()
        : ProgramTest({{"--connections-per-address", std::to_string(ConnectionCap)},
                       {"--trusted-proxy", HttpClient::Loopback(ProxyHost)}}) {
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    // `count` connections, `ConnectionCap` from each host, each of which has been sent `bytes`. Connections that the
    // server cuts while they are sending stay in the list.
    std::list<HttpClient> Crowd(int count, const std::string& bytes, int receiveBuffer = 0) {
        std::list<HttpClient> crowd;
        for (int i = 0; i < count; ++i) {
            HttpClient& client =
                crowd.emplace_back(server.Port(), HttpClient::Loopback(FirstCrowdingHost + i / ConnectionCap),
                                   ClientPatience, receiveBuffer);
            try {
                client.Send(bytes);
            } catch (const HttpClient::Failure&) {
            }
        }
        return crowd;
    }

    // The status that each honest host gets for `request`, sent by all of them at once, or 0 where none came in time.
    // Where there is a `rest`, the server gets it a moment after the request, as from a phone on a slow network.
    std::vector<int> HonestStatuses(const std::string& request = HttpClient::PostRequest("/api/leaderboard.php", "{}"),
                                    const std::string& rest = "") {
        std::vector<std::future<int>> asked;
        asked.reserve(HonestHosts);
        for (int host = 0; host < HonestHosts; ++host) {
            asked.push_back(std::async(std::launch::async, [this, host, &request, &rest] {
                try {
                    HttpClient client(server.Port(), HttpClient::Loopback(FirstHonestHost + host), ClientPatience);
                    client.Send(request);
                    if (!rest.empty()) {
                        std::this_thread::sleep_for(SlowNetworkPause);
                        client.Send(rest);
                    }
                    return client.Receive().status;
                } catch (const HttpClient::Failure&) {
                    return 0;
                }
            }));
        }
        std::vector<int> statuses;
        statuses.reserve(HonestHosts);
        for (std::future<int>& status : asked)
            statuses.push_back(status.get());
        return statuses;
    }

    // How many of `clients` the server has hung up on without a word, waiting until there are `wanted` or the patience
    // runs out.
    static int CutWithoutAnAnswer(const std::list<HttpClient>& clients, int wanted) {
        const auto deadline = std::chrono::steady_clock::now() + ClientPatience;
        int cut = 0;
        while (cut < wanted && std::chrono::steady_clock::now() < deadline) {
            cut = static_cast<int>(std::count_if(clients.begin(), clients.end(), [](const HttpClient& client) {
                char byte = 0;
                return recv(client.Descriptor(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
            }));
            std::this_thread::sleep_for(SlowNetworkPause);
        }
        return cut;
    }

    // Freed memory that the address sanitizer holds back is kept small, so that what is measured is the server's own.
    void StartWithSmallQuarantine() {
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(sanitizer ? sanitizer : "") + SmallQuarantine).c_str(), 1);
        server.Start();
    }

    // What waits in the queues of the server's sockets with `clients`, accepted or not. A client of another test, bound
    // to another loopback address, may have the same port as the server, so each socket is matched by its other end;
    // and the table may list a socket twice while others come and go, so each counts once.
    struct Queued {
        std::size_t unsent = 0;     // the server has written it, its client has not taken it
        std::size_t unread = 0;     // it has reached the server's socket, not the server
        std::size_t mostUnsent = 0; // of one socket
    };
    Queued QueuedBytes(const std::list<HttpClient>& clients) const {
        std::set<std::string> peers;
        for (const HttpClient& client : clients)
            peers.insert(PeerKey(client));
        std::map<std::string, std::pair<std::size_t, std::size_t>> bySocket;
        std::ifstream sockets("/proc/net/tcp");
        std::string line;
        std::getline(sockets, line);
        while (std::getline(sockets, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues;
            fields >> slot >> local >> remote >> state >> queues;
            if (std::stoi(local.substr(local.find(':') + 1), nullptr, 16) == server.Port() && peers.contains(remote))
                bySocket[remote] = {std::stoul(queues.substr(0, queues.find(':')), nullptr, 16),
                                    std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16)};
        }
        Queued queued;
        for (const auto& [peer, bytes] : bySocket) {
            queued.unsent += bytes.first;
            queued.unread += bytes.second;
            queued.mostUnsent = std::max(queued.mostUnsent, bytes.first);
        }
        return queued;
    }

    // A client's end of its connection as the kernel's table of sockets writes it.
    static std::string PeerKey(const HttpClient& client) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        getsockname(client.Descriptor(), reinterpret_cast<sockaddr*>(&address), &length);
        return fmt::format("{:08X}:{:04X}", address.sin_addr.s_addr, ntohs(address.sin_port));
    }

    // Waits, for as long as a client's patience, until `done` holds, and says whether it did.
    template <typename Condition>
    static bool WaitFor(Condition done) {
        const auto deadline = std::chrono::steady_clock::now() + ClientPatience;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(SlowNetworkPause);
        }
        return true;
    }

    std::size_t OpenDescriptors() const {
        const std::filesystem::path open = fmt::format("/proc/{}/fd", server.Pid());
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(open), std::filesystem::directory_iterator()));
    }

    std::size_t ResidentBytes() const {
        std::ifstream status(fmt::format("/proc/{}/status", server.Pid()));
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmRSS:"))
                return std::stoul(line.substr(line.find_first_of("0123456789"))) << 10;
        }
        return 0;
    }

    std::vector<int> AllAnswered() const { return std::vector<int>(HonestHosts, 200); }

    // Hostile hosts keep opening connections, each host within its share, and sending each of them `bytes`, a `pause`
    // apart, until `flooding` is cleared; the last `FloodHeld` are kept open, and the flood stops by itself.
    std::future<void> Flood(const std::atomic<bool>& flooding, std::string bytes,
                            std::chrono::milliseconds pause = {}) {
        return std::async(std::launch::async, [this, &flooding, bytes = std::move(bytes), pause] {
            std::list<HttpClient> crowd;
            const auto deadline = std::chrono::steady_clock::now() + FloodLasts;
            for (int i = 0; flooding && i < MostFloodConnections && std::chrono::steady_clock::now() < deadline; ++i) {
                try {
                    const int host = FirstCrowdingHost + (i / ConnectionCap) % FloodHosts;
                    crowd.emplace_back(server.Port(), HttpClient::Loopback(host), ClientPatience).Send(bytes);
                } catch (const HttpClient::Failure&) {
                }
                if (crowd.size() > FloodHeld)
                    crowd.pop_front();
                if (pause > std::chrono::milliseconds::zero())
                    std::this_thread::sleep_for(pause);
            }
        });
    }

    // All but the last byte of a save of the largest body.
    static std::string StalledBody() {
        return fmt::format("POST /api/profile.php HTTP/1.1\r\nHost: localhost\r\n"
                           "Content-Type: application/json\r\nContent-Length: {}\r\n\r\n{}",
                           LargestBody, std::string(LargestBody - 1, ' '));
    }

    // A site with a file that does not compress, `/large.png`.
    void ServeALargeFile() {
        std::string file(LargeFileBytes, '\0');
        std::mt19937 random(7);
        std::generate(file.begin(), file.end(), [&] { return static_cast<char>(random()); });
        server.Folder().Write("site/large.png", file);
        server.Folder().Write("site/index.html", "<!doctype html>");
    }

    static std::string SlowProfile() { return json{{"notes", std::string(SlowSaveBytes, 'a')}}.dump(); }

    // The status that a phone sending below the least rate gets for saving `profile`, or 0 where its body was cut or
    // no answer came in time. It asks before it sends the body, and asks again a moment later for as long as the server
    // has no room for it yet: what is tested is whether a body once taken is kept.
    int SlowSave(const Session& session, const std::string& profile) {
        const std::string body = json{{"session", session}, {"profile", profile}}.dump();
        const std::string head = fmt::format("POST /api/profile.php HTTP/1.1\r\nHost: localhost\r\n"
                                             "Content-Type: application/json\r\nExpect: 100-continue\r\n"
                                             "Content-Length: {}\r\n\r\n",
                                             body.size());
        // A connection turned away before its body began, as a crowded machine may leave it waiting to be accepted,
        // is asked again as a phone would; a body cut once it has begun is what the tests look for.
        const auto deadline = std::chrono::steady_clock::now() + ClientPatience;
        while (true) {
            bool bodyBegun = false;
            try {
                HttpClient phone(server.Port(), HttpClient::Loopback(FirstHonestHost), ClientPatience);
                phone.Send(head);
                if (const Tests::HttpReply answer = phone.ReceiveHead(); answer.status != 100) {
                    if (answer.status != 429 || std::chrono::steady_clock::now() > deadline)
                        return answer.status;
                    std::this_thread::sleep_for(SlowNetworkPause);
                    continue;
                }
                bodyBegun = true;
                for (std::size_t sent = 0; sent < body.size(); sent += SlowPhonePiece) {
                    phone.Send(std::string_view(body).substr(sent, SlowPhonePiece));
                    std::this_thread::sleep_for(SlowPhonePause);
                }
                return phone.Receive().status;
            } catch (const HttpClient::Failure&) {
                if (bodyBegun || std::chrono::steady_clock::now() > deadline)
                    return 0;
                std::this_thread::sleep_for(SlowNetworkPause);
            }
        }
    }
};

// The bytes of a head that has not ended do not make a connection look busy: the oldest unfinished heads go first,
// whatever they hold.
TEST_F(CrowdedServer, OneByteHeadsFromManyHostsGiveWayToHonestRequests) {
    ASSERT_TRUE(server.LeaveDescriptors(Room));
    std::list<HttpClient> crowd = Crowd(2 * static_cast<int>(Room), "P");

    EXPECT_EQ(HonestStatuses(), AllAnswered());
    EXPECT_EQ(crowd.front().ReceiveUntilClosed(), "") << "the oldest unfinished head was answered or kept";
}

// A download is sent from memory, so it holds no descriptor besides its socket, and a client that takes it far below
// any honest pace makes room for others once descriptors run short. There are more readers than descriptors, and the
// honest requests wait behind them to be accepted, so they are answered only once readers have been cut.
TEST_F(CrowdedServer, ReadersThatTakeALargeFileTooSlowlyGiveWayToHonestRequests) {
    ServeALargeFile();
    ASSERT_TRUE(server.LeaveDescriptors(ReadersRoom));

    std::list<HttpClient> readers =
        Crowd(static_cast<int>(ReadersRoom), "GET /large.png HTTP/1.1\r\nHost: localhost\r\n\r\n", SlowReaderBuffer);

    EXPECT_EQ(HonestStatuses(), AllAnswered());
    // The first player to ask for a file needs a descriptor to read it with, which clients never take.
    EXPECT_EQ(HonestStatuses("GET / HTTP/1.1\r\nHost: localhost\r\n\r\n"), AllAnswered());
}

// Bodies that wait for their last bytes share one budget of memory: past it a new one is refused, and the ones that
// have stalled longest make way for those that come on.
TEST_F(CrowdedServer, StalledBodiesFromManyHostsStayWithinTheMemoryBudget) {
    StartWithSmallQuarantine();
    ASSERT_EQ(HonestStatuses(), AllAnswered());
    const std::size_t before = ResidentBytes();

    std::list<HttpClient> stalled = Crowd(StalledBodies, StalledBody());
    std::this_thread::sleep_for(StallFallsBehind);

    EXPECT_EQ(HonestStatuses(), AllAnswered());
    // Honest bodies that have to wait for their last bytes too take the place of those that have stalled: one of those
    // makes room for all of them. Until the server has seen the stalled ones fall behind, there is no room yet, and
    // the honest ones are told to come back.
    const std::string save = HttpClient::PostRequest("/api/leaderboard.php", "{}");
    const auto deadline = std::chrono::steady_clock::now() + ClientPatience;
    std::vector<int> statuses;
    do {
        statuses = HonestStatuses(save.substr(0, save.size() - 1), "}");
    } while (statuses != AllAnswered() && std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(statuses, AllAnswered());
    EXPECT_GE(CutWithoutAnAnswer(stalled, 1), 1) << "no stalled body made way";
    const std::size_t grown = ResidentBytes() - std::min(before, ResidentBytes());
    EXPECT_LT(grown, MemoryCeiling) << "from " << before;
}

// Heads that wait for their end share a budget of memory as bodies do, and once the hosts that sent them have gone,
// the server gives back what they took.
TEST_F(CrowdedServer, HeadsThatNeverEndFromManyHostsStayWithinABudgetAndGiveTheirMemoryBack) {
    StartWithSmallQuarantine();
    ASSERT_EQ(HonestStatuses(), AllAnswered());
    const std::size_t before = ResidentBytes();
    const std::size_t descriptors = OpenDescriptors();

    const std::string head = "GET / HTTP/1.1\r\nHost: localhost\r\nCookie: ";
    std::optional<std::list<HttpClient>> crowd = Crowd(UnendedHeads, head + std::string(HeadBytes - head.size(), 'a'));
    EXPECT_TRUE(WaitFor([&] { return QueuedBytes(*crowd).unread == 0; })) << "the server did not read the heads";
    const std::size_t grown = ResidentBytes() - std::min(before, ResidentBytes());
    EXPECT_EQ(HonestStatuses(), AllAnswered());
    EXPECT_LT(grown, HeadsCeiling) << "from " << before;

    crowd.reset();
    EXPECT_TRUE(WaitFor([&] { return OpenDescriptors() <= descriptors; })) << "the server kept connections open";
    // What the address sanitizer keeps for itself grows with what the server took, so what is given back is a share:
    // the optimised server kept about an eighth, the sanitized one up to about half on a busy machine, and a server
    // that gives nothing back keeps nearly all.
    std::size_t kept = 0;
    EXPECT_TRUE(WaitFor([&] {
        kept = ResidentBytes() - std::min(before, ResidentBytes());
        return kept < grown * 3 / 4;
    })) << kept
        << " bytes kept of " << grown << ", from " << before;
}

// Clients that ask again and again and never take the answers hold no more than a little of the kernel's memory each,
// however large the answers, and honest players are answered beside them.
TEST_F(CrowdedServer, ClientsThatNeverTakeTheirAnswersHoldLittleOfTheKernelsMemory) {
    ServeALargeFile();

    std::string asked;
    for (int again = 0; again < AnswersAsked; ++again)
        asked += "GET /large.png HTTP/1.1\r\nHost: localhost\r\n\r\n";
    std::list<HttpClient> readers = Crowd(NeverReading, asked);
    // The queues fill as fast as the server writes; what matters is how far they go.
    Queued most;
    for (int look = 0; look < QueueLooks; ++look) {
        std::this_thread::sleep_for(QueueLookPause);
        const Queued queued = QueuedBytes(readers);
        most.unsent = std::max(most.unsent, queued.unsent);
        most.mostUnsent = std::max(most.mostUnsent, queued.mostUnsent);
    }
    EXPECT_LT(most.mostUnsent, UnsentCeiling);
    EXPECT_LT(most.unsent, NeverReading * UnsentCeiling);
    EXPECT_EQ(HonestStatuses(), AllAnswered());
}

// A phone on a bad network sends its save below the least rate, while hostile hosts keep opening connections that send
// one byte of a head: the heads go first, and the save is answered.
TEST_F(CrowdedServer, APhoneSendingSlowlyKeepsItsPlaceWhileHeadsThatNeverEndGiveWay) {
    const Session session = NewPlayer("ann");
    ASSERT_TRUE(server.LeaveDescriptors(Room));
    std::atomic<bool> flooding = true;
    std::future<void> flood = Flood(flooding, "P");
    std::this_thread::sleep_for(FloodFills);

    const int status = SlowSave(session, SlowProfile());
    flooding = false;
    flood.get();
    EXPECT_EQ(status, 200) << "the slow save was cut while heads that never end were kept";
}

// A phone on a bad network sends its save below the least rate, beside hostile hosts that keep opening connections
// each sending all but the last byte of the largest body, so that the budget stays full of bodies that have stalled.
// A body that still arrives, however slowly, is making more progress than any of those: the stalled ones go first.
TEST_F(CrowdedServer, APhoneSendingSlowlyKeepsItsBodyWhileStalledBodiesGiveWay) {
    const Session session = NewPlayer("ann");
    std::atomic<bool> flooding = true;
    std::future<void> flood = Flood(flooding, StalledBody(), StalledBodyPause);
    std::this_thread::sleep_for(StallFallsBehind);

    const std::string profile = SlowProfile();
    const int status = SlowSave(session, profile);
    flooding = false;
    flood.get();
    EXPECT_EQ(status, 200) << "the slow save was dropped while bodies that had stalled were kept";
    EXPECT_TRUE(SignIn("ann@example.com")["profile"] == profile) << "the save was not stored";
}

// A proxy may write the port that the client spoke from; the client is still the address before it.
TEST_F(CrowdedServer, AForwardedAddressWithAPortCountsAsThatClient) {
    NewPlayer("ann");
    const auto signInVia = [this](const std::string& forwardedFor, const std::string& password) {
        HttpClient proxy(server.Port(), HttpClient::Loopback(ProxyHost), ClientPatience);
        const std::string body = json{{"email", "ann@example.com"}, {"password", password}}.dump();
        proxy.Send(fmt::format("POST /api/email-auth.php HTTP/1.1\r\nHost: localhost\r\nX-Forwarded-For: {}\r\n"
                               "Content-Type: application/json\r\nContent-Length: {}\r\n\r\n{}",
                               forwardedFor, body.size(), body));
        return proxy.Receive().status;
    };

    for (int guess = 0; guess < 5; ++guess)
        ASSERT_EQ(signInVia("198.51.100.7:40001", "wrong guess"), 401);
    EXPECT_EQ(signInVia("198.51.100.7:40002", Password), 429) << "another port of the guessing client was let in";
    EXPECT_EQ(signInVia("198.51.100.8:40001", Password), 200) << "another client behind the proxy was held off";
    EXPECT_EQ(signInVia("[2001:db8::8]:443", Password), 200);
}

} // namespace
} // namespace Tavrin::Server
