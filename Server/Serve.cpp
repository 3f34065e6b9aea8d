#include "Server/Serve.h"

#include "Server/Http/HttpServer.h"
#include "Server/Http/Router.h"
#include "Server/Support/Log.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

namespace Tavrin::Server {
namespace {

namespace fs = std::filesystem;

void PrepareProcess() {
    // A closed log pipe and a file size limit are failed writes, not reasons to die.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    // The database holds addresses and password hashes.
    umask(S_IRWXG | S_IRWXO);

    // The usual soft limit would let a thousand idle sockets lock everybody else out.
    if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

} // namespace

fs::path Options::DefaultSite() {
    std::error_code ignored;
    return (fs::read_symlink("/proc/self/exe", ignored).parent_path() / "../../web/site").lexically_normal();
}

void Serve(const Options& options) {
    PrepareProcess();

    // Made first so that it goes last: the router's threads hand their answers to it.
    HttpServer server({.address = options.listen,
                       .connectionsPerAddress = options.connectionsPerAddress,
                       .trustedProxies = options.trustedProxies});

    const fs::path database = fs::absolute(options.database);
    fs::create_directories(database.parent_path());
    Log("opening " + database.string());
    Router router({.database = database,
                   .googleClientId = options.googleClientId,
                   .googleKeysUrl = options.googleKeys,
                   .matchmakingSeed = std::random_device()()},
                  options.site, options.allowedOrigins);

    std::error_code ignored;
    Log((fs::is_directory(options.site, ignored) ? "serving the site in " : "there is no site yet in ") + options.site);
    server.Run(
        [&router](Request request, Responder respond) { router.Handle(std::move(request), std::move(respond)); });
}

} // namespace Tavrin::Server
