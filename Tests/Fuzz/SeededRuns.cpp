// Runs a fuzz target without a coverage-guided fuzzer: on each of its seeds, then on changes made to them by a random
// generator with a fixed seed, so that every run tries the same inputs. A failure aborts in the target, or is a
// sanitizer's report.
//
//     PROGRAM RUNS SEED FOLDER

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Pieces that parsers treat specially, for the changes to put in.
constexpr std::string_view Tokens[] = {
    "{",           "}",       "[",        "]",    "\"", ":",  ",",     "\\",
    "\\u0000",     "\\ud800", "null",     "true", "-1", "0",  "1e999", "9223372036854775808",
    "-2147483649", "\xff",    "\xc3\x28", "\n",   "/",  "..", "%00"};

std::vector<std::string> ReadSeeds(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> seeds;
    for (const auto& file : files) {
        std::ifstream stream(file, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }
    return seeds;
}

class Mutator {
public:
    explicit Mutator(unsigned seed) : random(seed) {}

    std::string Change(std::string text, const std::vector<std::string>& seeds) {
        for (std::size_t change = Below(4) + 1; change > 0; --change) {
            const std::size_t at = text.empty() ? 0 : Below(text.size() + 1);
            switch (Below(7)) {
            case 0:
                if (!text.empty()) {
                    char& byte = text[std::min(at, text.size() - 1)];
                    byte = static_cast<char>(static_cast<unsigned char>(byte) ^ (1U << Below(8)));
                }
                break;
            case 1:
                text.insert(at, Tokens[Below(std::size(Tokens))]);
                break;
            case 2:
                text.erase(at, Below(16));
                break;
            case 3:
                text.insert(at, text.substr(at, Below(32)));
                break;
            case 4: {
                const std::string& other = seeds[Below(seeds.size())];
                const std::size_t from = other.empty() ? 0 : Below(other.size());
                text.insert(at, other.substr(from, Below(64)));
                break;
            }
            case 5:
                // Where a target keeps the bytes that choose what the rest is for.
                if (!text.empty())
                    text[Below(std::min<std::size_t>(text.size(), 4))] = static_cast<char>(Below(256));
                break;
            default:
                text.insert(at, 1, static_cast<char>(Below(256)));
            }
        }
        return text;
    }

    std::size_t Below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random); }

private:
    std::mt19937 random;
};

void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

bool ReadNumber(const char* text, unsigned& number) {
    const std::string_view view(text);
    return std::from_chars(view.data(), view.data() + view.size(), number).ec == std::errc{};
}

} // namespace

int main(int argc, char** argv) {
    unsigned runs = 0;
    unsigned seed = 0;
    if (argc != 4 || !ReadNumber(argv[1], runs) || !ReadNumber(argv[2], seed)) {
        std::fprintf(stderr, "usage: %s RUNS SEED FOLDER\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> seeds = ReadSeeds(argv[3]);
    if (seeds.empty()) {
        std::fprintf(stderr, "%s: no seeds in %s\n", argv[0], argv[3]);
        return 2;
    }
    for (const std::string& input : seeds)
        Run(input);
    Mutator mutator(seed);
    std::string input;
    for (unsigned run = 0; run < runs; ++run) {
        // Changes build on each other for a while, then start again from a seed.
        if (run % 8 == 0)
            input = seeds[mutator.Below(seeds.size())];
        input = mutator.Change(std::move(input), seeds);
        Run(input);
    }
    std::printf("%zu seeds and %u changed inputs, seed %u\n", seeds.size(), runs, seed);
    return 0;
}
