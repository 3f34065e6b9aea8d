/*
 * Checks how a request head frames its body and names its host, and reads the client's address
 * from the forwarded fields. Folding shows only in the raw bytes, so HasFoldedLine looks there and
 * its result reaches Refusal as a flag beside the parsed Head. Nothing here keeps state between
 * calls.
 */
#include "Server/Http/Framing.h"

#include "Server/Support/Address.h"

#include <algorithm>
#include <cctype>

namespace Tavrin::Server::Framing {
namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view HeadEnd = "\r\n\r\n";
constexpr std::string_view Blanks = " \t";
constexpr unsigned FirstVersionWithHost = 11;

// The lengths must match too, so a list in one field such as "gzip, chunked" is not taken for
// chunked.
bool IsChunked(std::string_view coding) {
    constexpr std::string_view Chunked = "chunked";
    return std::equal(coding.begin(), coding.end(), Chunked.begin(), Chunked.end(),
                      [](unsigned char a, unsigned char b) { return std::tolower(a) == b; });
}

std::string_view TrimBlanks(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(Blanks), text.size()));
    // In text of blanks alone nothing is left by now, so the search gives npos, which wraps to 0
    // when 1 is added, and the result is empty.
    return text.substr(0, text.find_last_not_of(Blanks) + 1);
}

} // namespace

bool HasFoldedLine(std::string_view received) {
    // Cutting at the blank line keeps a body whose lines begin with blanks from counting as
    // folded. Without a blank line, all that was received is searched.
    const std::string_view head = received.substr(0, received.find(HeadEnd));
    for (std::size_t end = head.find(LineEnd); end != std::string_view::npos; end = head.find(LineEnd, end + 1)) {
        const std::size_t next = end + LineEnd.size();
        if (next < head.size() && (head[next] == ' ' || head[next] == '\t'))
            return true;
    }
    return false;
}

// Only a body in a coding that we undo ourselves, and only a request that says which site it is for.
std::optional<Answer> Refusal(const Head& head, bool folded) {
    if (!head.transferCodings.empty() && (head.transferCodings.size() != 1 || !IsChunked(head.transferCodings[0])))
        return Answer::Refusal(Status::NotImplemented, "only the chunked transfer coding is understood");
    if (folded)
        return Answer::Refusal(Status::BadRequest, "a header line may not be continued on the next");
    // A request of HTTP/1.0 may leave Host out. The comma check catches two values joined into one
    // field.
    if (head.version >= FirstVersionWithHost && (head.hosts.size() != 1 || TrimBlanks(head.hosts[0]).empty() ||
                                                 head.hosts[0].find(',') != std::string_view::npos))
        return Answer::Refusal(Status::BadRequest, "the request needs one Host header");
    return std::nullopt;
}

std::optional<std::string> LastForwardedHop(const std::vector<std::string_view>& forwardedFor) {
    if (forwardedFor.empty())
        return std::nullopt;
    const std::string_view hops = forwardedFor.back();
    return Address::Parse(TrimBlanks(hops.substr(hops.rfind(',') + 1)));
}

} // namespace Tavrin::Server::Framing
