#include "Server/Http/Site.h"

#include "Server/Http/Gzip.h"
#include "Server/Support/Text.h"

#include <fcntl.h>
#include <fmt/chrono.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace Tavrin::Server {
namespace {

namespace fs = std::filesystem;

// Files up to this size are sent from memory, so that a slow download holds no descriptor besides its socket. Larger
// ones, which the site does not have, are sent as they are, straight from the disk.
constexpr off_t MaxInMemoryBytes = off_t{16} << 20;
constexpr std::size_t MaxCachedBytes = std::size_t{64} << 20;
constexpr std::size_t ReadChunkBytes = 64 << 10;

struct FileType {
    std::string_view extension;
    const char* contentType;
    bool compressible;
};

constexpr FileType UnknownType{"", "application/octet-stream", false};
constexpr auto FileTypes = std::to_array<FileType>({
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".css", "text/css; charset=utf-8", true},
    {".txt", "text/plain; charset=utf-8", true},
    {".json", "application/json", true},
    {".wasm", "application/wasm", true},
    {".data", "application/octet-stream", true},
    {".ttf", "font/ttf", true},
    {".svg", "image/svg+xml", true},
    {".ico", "image/x-icon", true},
    {".png", "image/png", false},
    {".ogg", "audio/ogg", false},
});

const FileType& TypeOf(const fs::path& file) {
    const std::string extension = file.extension().string();
    const auto* type = std::find_if(FileTypes.begin(), FileTypes.end(),
                                    [&](const FileType& candidate) { return candidate.extension == extension; });
    return type == FileTypes.end() ? UnknownType : *type;
}

// Empty for a broken escape.
std::string PercentDecode(std::string_view text) {
    std::string decoded;
    for (std::size_t at = 0; at < text.size(); ++at) {
        auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '%') {
            const std::string_view digits = text.substr(at + 1, 2);
            if (std::from_chars(digits.begin(), digits.end(), byte, 16).ptr - digits.begin() != 2)
                return {};
            at += digits.size();
        }
        decoded += static_cast<char>(byte);
    }
    return decoded;
}

bool AcceptsGzip(const Request& request) {
    for (const std::string& offer : Text::Split(Text::Fold(request.acceptEncoding), ',')) {
        const std::vector<std::string> fields = Text::Split(offer, ';');
        if (fields.front() == "gzip")
            return fields.size() == 1 || fields[1].find_first_of("123456789") != std::string::npos; // not "q=0"
    }
    return false;
}

bool HasCurrentCopy(const Request& request, const std::string& etag, const std::string& lastModified) {
    if (request.ifNoneMatch.empty())
        return request.ifModifiedSince == lastModified;
    return request.ifNoneMatch == "*" || request.ifNoneMatch.find(etag) != std::string::npos;
}

// Throws where the file cannot be read whole, such as when the process is out of descriptors.
std::string ReadFile(const fs::path& file) {
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw std::runtime_error("could not open " + file.string() + ": " + std::strerror(errno));
    std::string bytes;
    std::array<char, ReadChunkBytes> chunk;
    for (;;) {
        const ssize_t count = read(descriptor, chunk.data(), chunk.size());
        if (count > 0) {
            bytes.append(chunk.data(), static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            const int error = errno;
            close(descriptor);
            throw std::runtime_error("could not read " + file.string() + ": " + std::strerror(error));
        }
    }
    close(descriptor);
    return bytes;
}

} // namespace

Response Site::Serve(const Request& request) {
    const fs::path file = Resolve(request.path);
    struct stat facts {};
    if (stat(file.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return Response::From(Answer::NotFound());

    const FileType& type = TypeOf(file);
    const bool inMemory = facts.st_size <= MaxInMemoryBytes;
    const bool gzip = type.compressible && inMemory && AcceptsGzip(request);
    const std::string etag = fmt::format("\"{:x}-{:x}-{:x}{}\"", facts.st_size, facts.st_mtim.tv_sec,
                                         facts.st_mtim.tv_nsec, gzip ? "-gzip" : "");
    const std::string lastModified = fmt::format("{:%a, %d %b %Y %H:%M:%S} GMT", fmt::gmtime(facts.st_mtim.tv_sec));

    // File names stay the same from one release to the next, so a browser must ask before it reuses its copy.
    Response response{.headers = {{"Cache-Control", "no-cache"},
                                  {"ETag", etag},
                                  {"Last-Modified", lastModified},
                                  {"Vary", "Accept-Encoding"}}};
    if (HasCurrentCopy(request, etag, lastModified)) {
        response.status = Status::NotModified;
        return response;
    }

    response.headers.emplace_back("Content-Type", type.contentType);
    if (gzip)
        response.headers.emplace_back("Content-Encoding", "gzip");
    if (inMemory)
        response.bytes = Load(file, etag, gzip);
    else
        response.file = file;
    return response;
}

fs::path Site::Resolve(std::string_view urlPath) const {
    std::string path = PercentDecode(urlPath);
    // "/." rules out both climbing and hidden files.
    if (!path.starts_with('/') || path.find("/.") != std::string::npos || path.find('\0') != std::string::npos)
        return {};
    if (path.ends_with('/'))
        path += "index.html";

    std::error_code error;
    const fs::path folder = fs::canonical(root, error);
    if (error)
        return {};
    const fs::path file = fs::canonical(folder.string() + path, error);
    const bool inside = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end()).first == folder.end();
    return inside ? file : fs::path();
}

// The tag names the file's version and whether it is compressed, so a file's copy under the same tag is the same bytes.
std::shared_ptr<const std::string> Site::Load(const fs::path& file, const std::string& etag, bool gzip) {
    std::unique_lock lock(cacheMutex);
    if (const auto cached = cache.find({file, etag}); cached != cache.end())
        return cached->second;
    lock.unlock();

    auto bytes = std::make_shared<const std::string>(gzip ? Gzip(ReadFile(file)) : ReadFile(file));

    // A site fits many times over, so starting afresh is eviction enough: it only clears out old releases.
    lock.lock();
    if (cachedBytes + bytes->size() > MaxCachedBytes) {
        cache.clear();
        cachedBytes = 0;
    }
    if (cache.emplace(std::pair(file, etag), bytes).second)
        cachedBytes += bytes->size();
    return bytes;
}

} // namespace Tavrin::Server
