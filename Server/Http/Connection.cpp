#include "Server/Http/Connection.h"

#include "Server/Support/Log.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/basic_stream.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <fmt/core.h>

#include <atomic>
#include <optional>

namespace Tavrin::Server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using beast::error_code;
using SteadyClock = Connection::SteadyClock;

constexpr std::uint32_t MaxHeadBytes = 16 << 10;
constexpr std::uint64_t MaxBodyBytes = 128 << 10;
constexpr std::size_t MaxLoggedBytes = 120;
constexpr std::size_t DrainChunkBytes = 16 << 10;
constexpr std::size_t HeadChunkBytes = 4 << 10;

// For a request's head, for its body, and for each step of a response. Trickling a request does not extend it.
constexpr std::chrono::seconds Patience{15};
constexpr std::chrono::seconds DrainPatience{2};

constexpr std::string_view GoAhead = "HTTP/1.1 100 Continue\r\n\r\n";
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view HeadEnd = "\r\n\r\n";
constexpr unsigned FirstVersionWithHost = 11;
constexpr std::string_view ForwardedFor = "X-Forwarded-For";

// Continuing a header on a line that begins with a blank was given up because proxies and servers read it differently,
// and a request that two of them read differently can smuggle another past the first.
bool HasFoldedLine(std::string_view received) {
    const std::string_view head = received.substr(0, received.find(HeadEnd));
    for (std::size_t end = head.find(LineEnd); end != std::string_view::npos; end = head.find(LineEnd, end + 1)) {
        const std::size_t next = end + LineEnd.size();
        if (next < head.size() && (head[next] == ' ' || head[next] == '\t'))
            return true;
    }
    return false;
}

// The same goes for a body in a coding that we would not undo, and for a request that does not say which site it is
// for. Nothing where the head frames the request as we read it.
std::optional<Answer> FramingRefusal(const http::request_header<>& head, bool folded) {
    const auto codings = head.equal_range(http::field::transfer_encoding);
    if (codings.first != codings.second &&
        (std::next(codings.first) != codings.second || !beast::iequals(codings.first->value(), "chunked")))
        return Answer::Refusal(Status::NotImplemented, "only the chunked transfer coding is understood");
    if (folded)
        return Answer::Refusal(Status::BadRequest, "a header line may not be continued on the next");
    if (head.version() >= FirstVersionWithHost && head.count(http::field::host) != 1)
        return Answer::Refusal(Status::BadRequest, "the request needs one Host header");
    return std::nullopt;
}

// The last address that the proxy added, where it is one.
std::optional<std::string> LastForwardedHop(const http::request_header<>& head) {
    std::string_view hops;
    for (auto [field, end] = head.equal_range(ForwardedFor); field != end; ++field)
        hops = field->value();
    std::string_view hop = hops.substr(hops.rfind(',') + 1);
    hop.remove_prefix(std::min(hop.find_first_not_of(" \t"), hop.size()));
    hop = hop.substr(0, hop.find_last_not_of(" \t") + 1);
    error_code error;
    const asio::ip::address address = asio::ip::make_address(hop, error);
    if (error)
        return std::nullopt;
    return Connection::AddressText(address);
}

// A response on its way out, with everything that must outlive the writing.
template <typename Body>
struct Outgoing {
    Outgoing(typename Body::value_type body, std::shared_ptr<const std::string> bytes)
        : message(std::piecewise_construct, std::forward_as_tuple(std::move(body))), bytes(std::move(bytes)) {}

    http::response<Body> message;
    http::response_serializer<Body> serializer{message};
    std::shared_ptr<const std::string> bytes;
};

// Nothing where the client has gone or stalled and there is nobody to tell.
std::optional<Answer> RefusalFor(error_code error) {
    if (error == http::error::body_limit || error == http::error::buffer_overflow)
        return Answer::Refusal(Status::TooLarge, "the request is too large");
    if (error == http::error::header_limit)
        return Answer::Refusal(Status::HeadTooLarge, "the request is too large");
    if (error == http::error::end_of_stream || error == http::error::partial_message ||
        error.category() != make_error_code(http::error::bad_method).category())
        return std::nullopt;
    return Answer::Malformed();
}

class BeastConnection final : public Connection, public std::enable_shared_from_this<BeastConnection> {
public:
    BeastConnection(Socket socket, Peer peer, const Handler& handler, std::function<void(Connection*)> onClosed)
        : stream(std::move(socket)), peer(std::move(peer)), handler(handler), onClosed(std::move(onClosed)) {}

    // The whole head is read before it is parsed, so that its lines can be seen as they were sent.
    void ReadHead() {
        parser.emplace();
        parser->header_limit(MaxHeadBytes);
        parser->body_limit(MaxBodyBytes);
        if (buffer.size() == 0)
            idleSince = SteadyClock::now().time_since_epoch().count();
        stream.expires_after(Patience);
        searched = 0;
        ReadUntilHeadEnds();
    }

    void Finish() override {
        asio::dispatch(stream.get_executor(), [self = shared_from_this()] {
            self->finishing = true;
            if (self->IsIdle())
                self->stream.cancel();
        });
    }

    SteadyClock::time_point IdleSince() const override { return SteadyClock::time_point(Ticks(idleSince)); }

    void CloseIfIdle() override {
        idleSince = Busy;
        asio::dispatch(stream.get_executor(), [self = shared_from_this()] {
            if (self->IsIdle())
                self->stream.cancel();
        });
    }

    void GiveUp() override {
        asio::dispatch(stream.get_executor(), [self = shared_from_this()] {
            if (!self->handling)
                self->stream.close();
        });
    }

private:
    using Step = void (BeastConnection::*)(error_code);

    // One handler type for every operation, which keeps down the code that Beast generates.
    struct Continuation {
        std::shared_ptr<BeastConnection> self;
        Step step;
        void operator()(error_code error, std::size_t) const { ((*self).*step)(error); }
    };

    Continuation Then(Step step) { return {shared_from_this(), step}; }

    bool IsIdle() {
        error_code ignored;
        return !parser->got_some() && buffer.size() == 0 && stream.socket().available(ignored) == 0;
    }

    // A head that goes on past the limit is left for the parser to refuse, as is one cut short.
    void ReadUntilHeadEnds() {
        const std::string_view received(static_cast<const char*>(buffer.data().data()), buffer.size());
        if (received.find(HeadEnd, searched) != std::string_view::npos || received.size() > MaxHeadBytes)
            return ParseHead({});
        searched = received.size() - std::min(received.size(), HeadEnd.size() - 1);
        stream.async_read_some(buffer.prepare(HeadChunkBytes),
                               [self = shared_from_this()](error_code error, std::size_t count) {
                                   self->buffer.commit(count);
                                   if (error)
                                       return self->ParseHead(error);
                                   self->ReadUntilHeadEnds();
                               });
    }

    void ParseHead(error_code error) {
        idleSince = Busy;
        if (error && buffer.size() == 0)
            return Close();
        const auto received = static_cast<const char*>(buffer.data().data());
        folded = HasFoldedLine({received, buffer.size()});
        http::async_read_header(stream, buffer, *parser, Then(&BeastConnection::OnHead));
    }

    void OnHead(error_code error) {
        started = SteadyClock::now();
        if (!error) {
            if (std::optional<Answer> refusal = FramingRefusal(parser->get(), folded)) {
                keepAlive = false;
                return Send(Response::From(*std::move(refusal)));
            }
        }
        if (error || parser->is_done())
            return OnRequest(error);

        stream.expires_after(Patience);
        if (beast::iequals(parser->get()[http::field::expect], "100-continue"))
            asio::async_write(stream, asio::buffer(GoAhead), Then(&BeastConnection::ReadBody));
        else
            ReadBody({});
    }

    void ReadBody(error_code error) {
        if (error)
            return Close();
        http::async_read(stream, buffer, *parser, Then(&BeastConnection::OnRequest));
    }

    void OnRequest(error_code error) {
        keepAlive = !error && parser->get().keep_alive();
        if (!error)
            return Handle();
        if (std::optional<Answer> refusal = RefusalFor(error))
            return Send(Response::From(*std::move(refusal)));
        Close();
    }

    void Handle() {
        auto& message = parser->get();
        Request request{.method = std::string(message.method_string()),
                        .path = std::string(Path()),
                        .body = std::move(message.body()),
                        .client = Client(),
                        .acceptEncoding = std::string(message[http::field::accept_encoding]),
                        .ifNoneMatch = std::string(message[http::field::if_none_match]),
                        .ifModifiedSince = std::string(message[http::field::if_modified_since]),
                        .host = std::string(message[http::field::host]),
                        .origin = std::string(message[http::field::origin]),
                        .contentType = std::string(message[http::field::content_type])};
        handling = true;
        // Other threads hold the connection weakly, so that it is always destroyed on its own.
        handler(std::move(request), [weak = weak_from_this(), executor = stream.get_executor()](Response response) {
            asio::dispatch(executor, [weak, response = std::move(response)] {
                if (const auto self = weak.lock())
                    self->Send(response);
            });
        });
    }

    void Send(const Response& response) {
        handling = false;
        if (!response.file.empty())
            return SendFile(response);

        const std::string_view bytes = response.bytes ? *response.bytes : std::string_view();
        StartWriting<http::span_body<const char>>(response, {bytes.data(), bytes.size()});
    }

    void SendFile(const Response& response) {
        http::file_body::value_type file;
        error_code error;
        file.open(response.file.c_str(), beast::file_mode::scan, error);
        if (!error)
            return StartWriting<http::file_body>(response, std::move(file));
        Log(fmt::format("could not open {}: {}", response.file.string(), error.message()));
        Send(Response::From(Answer::Fault()));
    }

    template <typename Body>
    void StartWriting(const Response& response, typename Body::value_type body) {
        LogRequest(response.status);
        keepAlive = keepAlive && !finishing;

        const auto outgoing = std::make_shared<Outgoing<Body>>(std::move(body), response.bytes);
        http::response<Body>& message = outgoing->message;
        message.version(parser->get().version());
        message.result(static_cast<unsigned>(response.status));
        for (const auto& [name, value] : response.headers)
            message.set(name, value);
        message.set("X-Content-Type-Options", "nosniff");
        message.keep_alive(keepAlive);
        if (response.status != Status::NotModified)
            message.content_length(message.body().size());
        outgoing->serializer.split(parser->get().method() == http::verb::head);
        WriteSome(outgoing);
    }

    template <typename Body>
    void WriteSome(const std::shared_ptr<Outgoing<Body>>& outgoing) {
        stream.expires_after(Patience);
        http::async_write_some(stream, outgoing->serializer,
                               [self = shared_from_this(), outgoing](error_code error, std::size_t) {
                                   auto& serializer = outgoing->serializer;
                                   if (error)
                                       self->Close();
                                   else if (serializer.is_done() || (serializer.split() && serializer.is_header_done()))
                                       self->OnSent();
                                   else
                                       self->WriteSome(outgoing);
                               });
    }

    void OnSent() {
        if (keepAlive && !finishing)
            return ReadHead();

        error_code ignored;
        stream.socket().shutdown(Socket::shutdown_send, ignored);
        stream.expires_after(DrainPatience);
        buffer.clear();
        Drain({});
    }

    // Closing a socket with unread input resets it, and the client could then lose the answer it has not read yet.
    void Drain(error_code error) {
        if (error)
            return Close();
        stream.async_read_some(buffer.prepare(DrainChunkBytes), Then(&BeastConnection::Drain));
    }

    void Close() {
        stream.close();
        onClosed(this);
    }

    // A forwarding header is believed only from a proxy of ours, which writes the address that it saw last.
    std::string Client() const {
        if (peer.forwards)
            return LastForwardedHop(parser->get()).value_or(peer.address);
        return peer.address;
    }

    std::string_view Path() const {
        const std::string_view target = parser->get().target();
        return target.substr(0, target.find('?'));
    }

    // Secrets travel in bodies, and perhaps in a mistaken query. Neither is logged.
    void LogRequest(Status status) const {
        const std::chrono::duration<double, std::milli> took = SteadyClock::now() - started;
        Log(fmt::format("{} {} {} {:.1f} ms", parser->get().method_string().substr(0, MaxLoggedBytes),
                        Path().substr(0, MaxLoggedBytes), static_cast<int>(status), took.count()));
    }

    using Ticks = SteadyClock::duration;
    static constexpr Ticks::rep Busy = Ticks::max().count();

    beast::basic_stream<asio::ip::tcp, Socket::executor_type> stream;
    const Peer peer;
    const Handler& handler;
    std::function<void(Connection*)> onClosed;

    beast::flat_buffer buffer{MaxHeadBytes + MaxBodyBytes};
    std::optional<http::request_parser<http::string_body>> parser;
    SteadyClock::time_point started;
    bool keepAlive = false;
    bool handling = false;
    bool finishing = false;
    bool folded = false;
    std::size_t searched = 0; // how far the buffer is known to hold no end of a head
    std::atomic<Ticks::rep> idleSince = Busy;
};

} // namespace

std::shared_ptr<Connection> Connection::Open(Socket socket, Peer peer, const Handler& handler,
                                             std::function<void(Connection*)> onClosed) {
    error_code ignored;
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    auto connection =
        std::make_shared<BeastConnection>(std::move(socket), std::move(peer), handler, std::move(onClosed));
    connection->ReadHead();
    return connection;
}

std::string Connection::AddressText(const asio::ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
    return address.to_string();
}

} // namespace Tavrin::Server
