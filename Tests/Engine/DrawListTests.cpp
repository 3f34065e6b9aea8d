/*
 * Checks that `DrawList::End` drops the quads hidden beneath a later opaque rectangle, and that
 * the picture stays the same. One test counts the quads left under different covers. The other
 * draws a list with and without `End` and compares the pixels.
 */
#include "Engine/Graphics/DrawList.h"
#include "Tests/Support/Screenshot.h"

#include <gmock/gmock.h>

namespace Tavrin::Engine {
namespace {

constexpr Vec2i FrameSize{200, 160};
const Rect Whole{{0, 0}, {1, 1}};
const Rect Frame{{0, 0}, Vec2(FrameSize)};
constexpr Color Red{0.9f, 0.1f, 0.1f, 1};
// At an alpha of 0.98 it hides almost everything, yet a cover in this colour must not remove what
// is beneath.
constexpr Color Veiled{0.1f, 0.2f, 0.3f, 0.98f};

Texture Filled(Pixel pixel, bool isOpaque) {
    return {.size = {2, 2}, .pixels = std::vector<Pixel>(4, pixel), .isOpaque = isOpaque};
}

// A sheet of white, two opaque pictures and a clear one.
class DrawListTest : public testing::Test {
protected:
    DrawListTest() { list.Begin(sheet, {0, 0, 0, 1}); }

    // Something of each kind beneath the cover: a flat rectangle, a picture, a glyph, a turned quad and a picture that
    // reaches beyond the frame on every side.
    void AddBeneath() {
        list.AddRect(sheet, {{40, 40}, {80, 80}}, Whole, Red, Frame);
        list.AddRect(picture, {{90, 40}, {130, 80}}, Whole, {1, 1, 1, 1}, Frame, true);
        list.AddGlyph({{40, 90}, {60, 110}}, Whole, {1, 1, 1, 1}, 4, Frame);
        list.AddQuad(otherPicture, {100, 100}, {10, 5}, {-5, 10}, Whole, {0.2f, 0.9f, 0.2f, 1});
        // Spans -50 to 250 across and -40 to 200 down, so only its part within the frame can be
        // covered.
        list.AddQuad(picture, Frame.Centre(), {150, 0}, {0, 120}, Whole, {1, 1, 1, 1});
    }

    Texture sheet = Filled({255, 255, 255, 255}, false);
    Texture picture = Filled({30, 60, 200, 255}, true);
    Texture otherPicture = Filled({200, 60, 30, 255}, true);
    Texture holed = Filled({0, 0, 0, 0}, false);
    DrawList list;
};

// `AddBeneath` adds five quads and the cover is a sixth, so 6 means that nothing was hidden. The
// cover that ends at x = 125 hides the flat rectangle, the glyph and the turned quad, but not the
// picture that reaches 130 nor the one larger than the frame, which leaves 3 with the cover
// itself.
TEST_F(DrawListTest, OnlyAnOpaqueRectangleDrawnLaterHidesWhatLiesWhollyInsideIt) {
    const struct {
        const char* cover;
        const Texture* texture;
        Rect rect;
        Color color;
        bool opaqueTexels;
        bool drawnFirst;
        std::size_t quadsLeft;
    } cases[] = {
        {"the whole frame", &sheet, Frame, Red, true, false, 1},
        {"an opaque picture", &picture, {{30, 30}, {150, 130}}, Red, true, false, 2},
        {"all but one edge", &sheet, {{20, 20}, {125, 140}}, Red, true, false, 3},
        {"translucent", &sheet, Frame, Veiled, true, false, 6},
        {"with clear texels", &holed, Frame, Red, false, false, 6},
        {"drawn first", &sheet, Frame, Red, true, true, 6},
    };
    for (const auto& test : cases) {
        // Starts the list afresh, so that no quads of the previous case are counted.
        list.Begin(sheet, {0, 0, 0, 1});
        const auto cover = [&] { list.AddRect(*test.texture, test.rect, Whole, test.color, Frame, test.opaqueTexels); };
        if (test.drawnFirst)
            cover();
        AddBeneath();
        if (!test.drawnFirst)
            cover();
        list.End(Frame);
        EXPECT_EQ(list.Quads().size(), test.quadsLeft) << test.cover;
    }
}

// What is left out changes no pixel, and what is left is drawn in no more calls, each with the picture it needs.
TEST_F(DrawListTest, LeavingOutHiddenQuadsChangesNoPixelAndMergesDrawCalls) {
    list.AddRect(otherPicture, {{0, 0}, {200, 30}}, Whole, {1, 1, 1, 1}, Frame, true);
    list.AddRect(sheet, {{40, 40}, {80, 80}}, Whole, Red, Frame);
    list.AddRect(picture, {{90, 40}, {130, 80}}, Whole, {1, 1, 1, 1}, Frame, true);
    list.AddGlyph({{40, 90}, {60, 110}}, Whole, {1, 1, 1, 1}, 4, Frame);
    list.AddQuad(otherPicture, {100, 100}, {10, 5}, {-5, 10}, Whole, {0.2f, 0.9f, 0.2f, 1});
    // Hides two quads: the picture from 90 to 130, and the turned quad, whose corners reach from
    // 85 to 115 both ways and so just touch the left edge.
    list.AddRect(sheet, {{85, 35}, {155, 120}}, Whole, {0.3f, 0.3f, 0.9f, 1}, Frame, true);
    // Covers the flat rectangle's left part and the first glyph, but at half alpha it hides
    // neither.
    list.AddRect(picture, {{20, 20}, {70, 120}}, Whole, {1, 1, 1, 0.5f}, Frame, true);
    list.AddGlyph({{60, 60}, {100, 100}}, Whole, Veiled, 6, Frame);
    list.AddRect(otherPicture, {{150, 10}, {190, 150}}, Whole, {1, 1, 1, 1}, Frame, true);
    // Only the copy is ended, so `list` keeps every quad and serves as the reference for the
    // counts and the pixels.
    DrawList ended = list;
    ended.End(Frame);

    ASSERT_EQ(ended.Quads().size(), list.Quads().size() - 2);
    EXPECT_LT(ended.Batches().size(), list.Batches().size());
    // The batches must follow one another without gap or overlap and together take in every quad;
    // a wrong `firstQuad` would draw quads with another batch's picture.
    std::size_t next = 0;
    for (const DrawList::Batch& batch : ended.Batches()) {
        EXPECT_EQ(batch.firstQuad, next);
        next += batch.quadCount;
    }
    EXPECT_EQ(next, ended.Quads().size());
    const auto pixelsOf = [](const DrawList& drawn) {
        // Arrays of channels can be compared by value, and printed when the test fails.
        std::vector<std::array<std::uint8_t, 4>> pixels;
        for (const Pixel& pixel : Tests::DrawOffscreen(drawn, FrameSize))
            pixels.push_back({pixel.r, pixel.g, pixel.b, pixel.a});
        return pixels;
    };
    EXPECT_EQ(pixelsOf(ended), pixelsOf(list));
}

} // namespace
} // namespace Tavrin::Engine
