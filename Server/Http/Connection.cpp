#include "Server/Http/Connection.h"

#include "Server/Support/Log.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/basic_stream.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <fmt/core.h>

#include <optional>

namespace Tavrin::Server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using beast::error_code;
using SteadyClock = std::chrono::steady_clock;

constexpr std::uint32_t MaxHeadBytes = 16 << 10;
constexpr std::uint64_t MaxBodyBytes = 128 << 10;
constexpr std::size_t MaxLoggedBytes = 120;
constexpr std::size_t DrainChunkBytes = 16 << 10;

// For a request's head, for its body, and for each step of a response. Trickling a request does not extend it.
constexpr std::chrono::seconds Patience{15};
constexpr std::chrono::seconds DrainPatience{2};

constexpr std::string_view GoAhead = "HTTP/1.1 100 Continue\r\n\r\n";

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
    BeastConnection(Socket socket, const Handler& handler, std::function<void(Connection*)> onClosed)
        : stream(std::move(socket)), handler(handler), onClosed(std::move(onClosed)) {}

    void ReadHead() {
        parser.emplace();
        parser->header_limit(MaxHeadBytes);
        parser->body_limit(MaxBodyBytes);
        stream.expires_after(Patience);
        http::async_read_header(stream, buffer, *parser, Then(&BeastConnection::OnHead));
    }

    void Finish() override {
        asio::dispatch(stream.get_executor(), [self = shared_from_this()] {
            self->finishing = true;
            error_code ignored;
            if (!self->parser->got_some() && self->buffer.size() == 0 && self->stream.socket().available(ignored) == 0)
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

    void OnHead(error_code error) {
        started = SteadyClock::now();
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
                        .acceptEncoding = std::string(message[http::field::accept_encoding]),
                        .ifNoneMatch = std::string(message[http::field::if_none_match]),
                        .ifModifiedSince = std::string(message[http::field::if_modified_since])};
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
    const Handler& handler;
    std::function<void(Connection*)> onClosed;

    beast::flat_buffer buffer{MaxHeadBytes + MaxBodyBytes};
    std::optional<http::request_parser<http::string_body>> parser;
    SteadyClock::time_point started;
    bool keepAlive = false;
    bool handling = false;
    bool finishing = false;
};

} // namespace

std::shared_ptr<Connection> Connection::Open(Socket socket, const Handler& handler,
                                             std::function<void(Connection*)> onClosed) {
    error_code ignored;
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    auto connection = std::make_shared<BeastConnection>(std::move(socket), handler, std::move(onClosed));
    connection->ReadHead();
    return connection;
}

} // namespace Tavrin::Server
