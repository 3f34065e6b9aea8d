/*
 * Handles UTF-8 directly where counting lead bytes is enough, and goes through ICU's UTF-16
 * strings for the rest. `Left` returns a view into its argument, which must outlive the result,
 * while the functions that go through ICU return strings of their own.
 */
#include "Server/Support/Text.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <stdexcept>

namespace Tavrin::Server::Text {
namespace {

bool StartsCharacter(char byte) {
    return !U8_IS_TRAIL(byte);
}

icu::UnicodeString Decode(std::string_view text) {
    return icu::UnicodeString::fromUTF8({text.data(), static_cast<std::int32_t>(text.size())});
}

std::string Encode(const icu::UnicodeString& text) {
    std::string encoded;
    text.toUTF8String(encoded);
    return encoded;
}

icu::UnicodeString Composed(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    icu::UnicodeString composed;
    if (U_SUCCESS(status))
        normalizer->normalize(text, composed, status);
    if (U_FAILURE(status))
        throw std::runtime_error(u_errorName(status));
    return composed;
}

} // namespace

std::size_t Length(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), StartsCharacter));
}

std::string_view Left(std::string_view text, std::size_t count) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        // The count drops only at the first byte of a character. For "жab" and 2, it reaches 0 at
        // "a", and the cut falls before "b", after three bytes.
        if (StartsCharacter(text[at]) && count-- == 0)
            return text.substr(0, at);
    }
    return text;
}

std::string Trim(std::string_view text) {
    return Encode(Decode(text).trim());
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    // The `<=` gives "a," its empty last piece, and an empty text one empty piece.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        pieces.push_back(Trim(text.substr(start, end - start)));
        start = end + 1;
    }
    return pieces;
}

std::string Compose(std::string_view text) {
    return Encode(Composed(Decode(text)));
}

std::string Fold(std::string_view text) {
    // Composing first lets both encodings of an accent fold alike; folding can leave text that is
    // no longer composed, hence the second pass.
    return Encode(Composed(Composed(Decode(text)).foldCase()));
}

std::string KeepLettersAndDigits(std::string_view text, std::string_view also) {
    const icu::UnicodeString all = Decode(text);
    const icu::UnicodeString allowed = Decode(also);
    icu::UnicodeString kept;
    bool afterLetter = false;
    for (std::int32_t at = 0; at < all.length(); at = all.moveIndex32(at, 1)) {
        const UChar32 c = all.char32At(at);
        const bool isMark = (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
        // A mark stays only in an unbroken run after a letter. After a digit it is dropped, unless
        // `also` has it.
        afterLetter = u_isalpha(c) || (afterLetter && isMark);
        if (afterLetter || u_isdigit(c) || allowed.indexOf(c) >= 0)
            kept.append(c);
    }
    return Encode(kept);
}

} // namespace Tavrin::Server::Text
