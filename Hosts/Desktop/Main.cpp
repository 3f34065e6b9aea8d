/*
 * Runs the host with the parsed options, and turns an exception into one line on standard error
 * and a failing exit status.
 */
#include "Hosts/Desktop/DesktopHost.h"
#include "Scripts/Bootstrap/MainScene.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    using namespace Tavrin;

    try {
        // After the help there are no options: nothing runs, and that counts as success.
        if (const auto options = Hosts::Options::Parse(argc, argv))
            Hosts::DesktopHost(*options, Bootstrap::BuildMainScene).Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavrin-arena: %s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
