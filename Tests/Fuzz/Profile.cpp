// A profile read from a file or from the cloud is repaired into the ranges that the rules work with, and from then on
// it is saved and read back unchanged.

#include "Scripts/Data/PlayerProfile.h"

#include <cstdio>
#include <cstdlib>

using namespace Tavrin;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& first, const std::string& second) {
    std::fprintf(stderr, "%s:\n%s\n%s\n", what, first.c_str(), second.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<Data::PlayerProfile> profile =
        Engine::Json::Read<Data::PlayerProfile>({reinterpret_cast<const char*>(data), size});
    if (!profile)
        return 0;
    profile->Repair();
    const std::string saved = Engine::Json::Write(*profile);

    std::optional<Data::PlayerProfile> again = Engine::Json::Read<Data::PlayerProfile>(saved);
    if (!again)
        Fail("a repaired profile could not be read back", saved, "");
    again->Repair();
    if (const std::string savedAgain = Engine::Json::Write(*again); savedAgain != saved)
        Fail("a repaired profile changed when it was read back and saved", saved, savedAgain);
    return 0;
}
