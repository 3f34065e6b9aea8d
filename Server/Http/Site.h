#pragma once

#include "Server/Http/Messages.h"

#include <map>
#include <mutex>

namespace Tavrin::Server {

// The files of one folder, and nothing outside it, as answers to GET. The folder may be missing, and may change while
// the server runs. Safe to use from any thread.
class Site {
public:
    explicit Site(std::filesystem::path root) : root(std::move(root)) {}

    // Touches the disk and may compress a file, so it belongs on a worker.
    Response Serve(const Request& request);

private:
    // Empty unless the path leads inside the folder, with every link followed.
    std::filesystem::path Resolve(std::string_view urlPath) const;

    // The file's bytes as they are sent, shared by every download of the same version.
    std::shared_ptr<const std::string> Load(const std::filesystem::path& file, const std::string& etag, bool gzip);

    std::filesystem::path root;
    std::mutex cacheMutex;
    std::map<std::pair<std::filesystem::path, std::string>, std::shared_ptr<const std::string>> cache; // by file, tag
    std::size_t cachedBytes = 0;
};

} // namespace Tavrin::Server
