#include "Server/Http/Connection.h"

#include "Server/Http/Framing.h"
#include "Server/Support/Log.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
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
constexpr std::size_t HeadChunkBytes = 4 << 10;
// What is thrown away after a refusal is read in small pieces, as thousands of connections may be doing it at once.
constexpr std::size_t DrainChunkBytes = HeadChunkBytes;

// For a request's head, for its body, and for each step of a response. Trickling a request does not extend it.
constexpr std::chrono::seconds Patience{15};

// What the kernel may hold of the answers on their way to one client. Left to itself it lets the queue of a client
// that asks and never reads grow to megabytes; this much keeps a phone's download going at several megabytes a second
// on a slow network, and thousands of clients that never read hold no more than a few hundred megabytes.
constexpr int SendBufferBytes = 128 << 10;
constexpr std::chrono::seconds DrainPatience{2};

constexpr std::string_view GoAhead = "HTTP/1.1 100 Continue\r\n\r\n";
constexpr std::string_view HeadEnd = "\r\n\r\n";
constexpr std::string_view ForwardedFor = "X-Forwarded-For";

Framing::Head FramingOf(const http::request_header<>& head) {
    Framing::Head framing{.version = head.version()};
    for (auto [field, end] = head.equal_range(http::field::transfer_encoding); field != end; ++field)
        framing.transferCodings.push_back(field->value());
    for (auto [field, end] = head.equal_range(http::field::host); field != end; ++field)
        framing.hosts.push_back(field->value());
    return framing;
}

std::vector<std::string_view> ForwardedHops(const http::request_header<>& head) {
    std::vector<std::string_view> hops;
    for (auto [field, end] = head.equal_range(ForwardedFor); field != end; ++field)
        hops.push_back(field->value());
    return hops;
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
    BeastConnection(Socket socket, Peer peer, const Handler& handler, BodyBudget& heads, BodyBudget& bodies,
                    std::function<void(Connection*)> onClosed)
        : stream(std::move(socket)), peer(std::move(peer)), handler(handler), heads(heads), bodies(bodies),
          onClosed(std::move(onClosed)) {}

    // The whole head is read before it is parsed, so that its lines can be seen as they were sent.
    void ReadHead() {
        parser.emplace();
        parser->header_limit(MaxHeadBytes);
        parser->body_limit(MaxBodyBytes);
        // What a large body needed is not kept for a connection that may now wait long.
        if (buffer.size() == 0 && buffer.capacity() > HeadChunkBytes)
            buffer.shrink_to_fit();
        pace.HeadDueSince(SteadyClock::now());
        awaitingHead = true;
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

    SteadyClock::time_point PaidUntil() const override { return pace.PaidUntil(); }

    bool AwaitsHead() const override { return awaitingHead; }

    bool HasClosed() const override { return closed; }

    void CloseIfBehind() override {
        asio::dispatch(stream.get_executor(), [self = shared_from_this()] {
            if (self->pace.IsBehind(SteadyClock::now()) && !self->HasJustBeenSentAHead())
                self->Drop();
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

    // A request that has reached the socket but not yet the buffer is making progress, however long the wait before it.
    bool HasJustBeenSentAHead() {
        error_code ignored;
        return awaitingHead && buffer.size() == 0 && stream.socket().available(ignored) > 0;
    }

    // Whatever it was doing ends in an error, which closes it.
    void Drop() {
        dropped = true;
        stream.cancel();
    }

    // A head that goes on past the limit is left for the parser to refuse, as is one cut short. The buffer grows no
    // further than one byte past the limit, which is enough to see that.
    void ReadUntilHeadEnds() {
        const std::string_view received(static_cast<const char*>(buffer.data().data()), buffer.size());
        if (received.find(HeadEnd, searched) != std::string_view::npos || received.size() > MaxHeadBytes)
            return ParseHead({});
        searched = received.size() - std::min(received.size(), HeadEnd.size() - 1);
        buffer.max_size(MaxHeadBytes + 1);
        const auto space = buffer.prepare(std::min(HeadChunkBytes, MaxHeadBytes + 1 - received.size()));
        if (!received.empty() && !TakeHeadShare())
            return Close();
        stream.async_read_some(space, [self = shared_from_this()](error_code error, std::size_t count) {
            // The wait for a head starts over once, when its first bytes arrive, so that a request on a connection
            // that has long been idle is not taken for a stalled one.
            const SteadyClock::time_point now = SteadyClock::now();
            if (self->buffer.size() == 0 && count > 0)
                self->pace.HeadDueSince(now);
            self->pace.HeadArrived(count, now);
            self->buffer.commit(count);
            if (error)
                return self->ParseHead(error);
            self->ReadUntilHeadEnds();
        });
    }

    // A head that has to wait for its end holds its whole buffer from the budget of heads, taken again as it grows.
    bool TakeHeadShare() {
        if (headShare && headShareBytes == buffer.capacity())
            return true;
        headShare.reset();
        headShareBytes = buffer.capacity();
        headShare = heads.Take(headShareBytes, pace, DropWhileHolding(&BeastConnection::headShare), SteadyClock::now());
        return headShare.has_value();
    }

    // What a budget calls to have this connection let go of its share `held`: it closes, unless the share has already
    // been given back.
    std::function<void()> DropWhileHolding(std::optional<BodyBudget::Share> BeastConnection::*held) {
        return [weak = weak_from_this(), executor = stream.get_executor(), held] {
            asio::post(executor, [weak, held] {
                if (const auto self = weak.lock(); self && ((*self).*held).has_value())
                    self->Drop();
            });
        };
    }

    void ParseHead(error_code error) {
        awaitingHead = false;
        headShare.reset();
        buffer.max_size(MaxHeadBytes + MaxBodyBytes);
        pace.AnswerOwed();
        if (error)
            return RefuseCutShort();
        const auto received = static_cast<const char*>(buffer.data().data());
        folded = Framing::HasFoldedLine({received, buffer.size()});
        http::async_read_header(stream, buffer, *parser, Then(&BeastConnection::OnHead));
    }

    // The client has gone quiet or away in the middle of a head, so what has arrived is all there will be: it gets an
    // answer only where that much is already wrong.
    void RefuseCutShort() {
        if (buffer.size() == 0 || dropped)
            return Close();
        error_code wrong;
        parser->put(buffer.data(), wrong);
        std::optional<Answer> refusal = wrong == http::error::need_more ? std::nullopt : RefusalFor(wrong);
        if (!refusal)
            return Close();
        started = SteadyClock::now();
        keepAlive = false;
        Send(Response::From(*std::move(refusal)));
    }

    void OnHead(error_code error) {
        started = SteadyClock::now();
        if (!error) {
            if (std::optional<Answer> refusal = Framing::Refusal(FramingOf(parser->get()), folded)) {
                keepAlive = false;
                return Send(Response::From(*std::move(refusal)));
            }
        }
        if (error || parser->is_done())
            return OnRequest(error);
        // What follows the head is the body, which is not read when it cannot be kept.
        if (!TakeBodyShare()) {
            keepAlive = false;
            return Send(Response::From(Answer::Busy()));
        }

        stream.expires_after(Patience);
        pace.RateDueFrom(started);
        if (beast::iequals(parser->get()[http::field::expect], "100-continue"))
            asio::async_write(stream, asio::buffer(GoAhead), Then(&BeastConnection::ReadBody));
        else
            ReadBody({});
    }

    // A body that has arrived with its head waits for nothing. A chunked one may grow to the limit.
    bool TakeBodyShare() {
        const boost::optional<std::uint64_t> length = parser->content_length();
        if (length && buffer.size() >= *length)
            return true;
        bodyShare = bodies.Take(static_cast<std::size_t>(length.value_or(MaxBodyBytes)), pace,
                                DropWhileHolding(&BeastConnection::bodyShare), started);
        return bodyShare.has_value();
    }

    void ReadBody(error_code error) {
        if (error)
            return Close();
        http::async_read_some(
            stream, buffer, *parser,
            [self = shared_from_this()](error_code error, std::size_t count) { self->OnBodyPart(error, count); });
    }

    void OnBodyPart(error_code error, std::size_t count) {
        pace.Moved(count, SteadyClock::now());
        if (error || parser->is_done())
            return OnRequest(error);
        ReadBody({});
    }

    void OnRequest(error_code error) {
        bodyShare.reset();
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
        pace.AnswerOwed();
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
        if (response.status != Status::NotModified && response.status != Status::NoContent)
            message.content_length(message.body().size());
        outgoing->serializer.split(parser->get().method() == http::verb::head);
        pace.RateDueFrom(SteadyClock::now());
        WriteSome(outgoing);
    }

    template <typename Body>
    void WriteSome(const std::shared_ptr<Outgoing<Body>>& outgoing) {
        stream.expires_after(Patience);
        http::async_write_some(stream, outgoing->serializer,
                               [self = shared_from_this(), outgoing](error_code error, std::size_t count) {
                                   auto& serializer = outgoing->serializer;
                                   self->pace.Moved(count, SteadyClock::now());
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
        pace.HeadDueSince(SteadyClock::now());
        Drain({});
    }

    // Closing a socket with unread input resets it, and the client could then lose the answer it has not read yet.
    void Drain(error_code error) {
        if (error)
            return Close();
        stream.async_read_some(buffer.prepare(DrainChunkBytes), Then(&BeastConnection::Drain));
    }

    void Close() {
        closed = true;
        headShare.reset();
        bodyShare.reset();
        stream.close();
        onClosed(this);
    }

    // A forwarding header is believed only from a proxy of ours, which writes the address that it saw last.
    std::string Client() const {
        if (peer.forwards)
            return Framing::LastForwardedHop(ForwardedHops(parser->get())).value_or(peer.address);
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

    beast::basic_stream<asio::ip::tcp, Socket::executor_type> stream;
    const Peer peer;
    const Handler& handler;
    BodyBudget& heads;
    BodyBudget& bodies;
    std::function<void(Connection*)> onClosed;

    beast::flat_buffer buffer{MaxHeadBytes + MaxBodyBytes};
    std::optional<http::request_parser<http::string_body>> parser;
    SteadyClock::time_point started;
    bool keepAlive = false;
    bool handling = false;
    bool finishing = false;
    bool folded = false;
    std::atomic<bool> awaitingHead = false; // read by other threads
    bool dropped = false;
    std::atomic<bool> closed = false; // read by other threads
    std::size_t searched = 0;         // how far the buffer is known to hold no end of a head
    Pace pace;
    // While a head or a body waits for its last bytes; they go before the pace.
    std::optional<BodyBudget::Share> headShare;
    std::size_t headShareBytes = 0;
    std::optional<BodyBudget::Share> bodyShare;
};

} // namespace

std::shared_ptr<Connection> Connection::Open(Socket socket, Peer peer, const Handler& handler, BodyBudget& heads,
                                             BodyBudget& bodies, std::function<void(Connection*)> onClosed) {
    error_code ignored;
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    socket.set_option(asio::socket_base::send_buffer_size(SendBufferBytes), ignored);
    auto connection = std::make_shared<BeastConnection>(std::move(socket), std::move(peer), handler, heads, bodies,
                                                        std::move(onClosed));
    connection->ReadHead();
    return connection;
}

} // namespace Tavrin::Server
