#include "Hosts/Shared/GlRenderer.h"
#include "Tests/Engine/Allocations.h"
#include "Tests/Support/OffscreenGl.h"
#include "Tests/Support/Screenshot.h"

#include <gmock/gmock.h>

#include <functional>
#include <tuple>

namespace Tavrin::Tests {
namespace {

using namespace Engine;
using Beneath = Hosts::GlRenderer::Beneath;

constexpr Vec2i FrameSize{120, 90};
const Rect Whole{{0, 0}, {1, 1}};
constexpr Color Veil{0.05f, 0.07f, 0.1f, 0.88f};
constexpr Color Clear{0.2f, 0.3f, 0.1f, 1};

// A picture whose every texel differs from its neighbours, so that a copy off by one texel shows.
Texture Patterned(int seed) {
    Texture texture{.size = {16, 16}, .isOpaque = true};
    for (int i = 0; i < texture.size.x * texture.size.y; ++i) {
        const auto channel = [&](int step) { return static_cast<std::uint8_t>((i * step + seed * 31) % 256); };
        texture.pixels.push_back({channel(37), channel(91), channel(53), 255});
    }
    return texture;
}

// A board beneath a see-through screen: a picture over the whole frame, translucent tiles at uneven places, the
// screen's veil, and the screen's own picture and panels.
class SeeThroughFrame : public testing::Test {
protected:
    DrawList Frame(const std::function<void(DrawList&)>& changeBoard = {}, Vec2i size = FrameSize, Color clear = Clear,
                   Color veil = Veil) {
        const Rect frame{{0, 0}, Vec2(size)};
        DrawList list;
        list.Begin(sheet, clear);
        list.AddRect(arena, frame, Whole, White, frame, true);
        for (int tile = 0; tile < 40; ++tile) {
            const int column = tile % 8;
            const int row = tile / 8;
            const Vec2 corner{3.3f * static_cast<float>(column) * 4.1f, 7.7f * static_cast<float>(row) + 0.4f};
            list.AddRect(sheet, {corner, corner + Vec2{9.6f, 6.2f}}, Whole, Color{0.9f, 0.4f, 0.2f, 0.45f}, frame);
        }
        list.AddQuad(unit, {60, 40}, {12, 5}, {-5, 12}, Whole, {1, 1, 1, 0.8f});
        if (changeBoard)
            changeBoard(list);
        list.AddRect(sheet, frame, Whole, veil, frame);
        list.AddRect(unit, {{10.5f, 20.25f}, {70, 60}}, Whole, {1, 1, 1, 0.6f}, frame);
        list.AddRect(sheet, {{30, 50}, {110, 85}}, Whole, {0.3f, 0.8f, 0.9f, 0.7f}, frame);
        list.End(frame);
        return list;
    }

    // The same board with a tile moved to its bottom-left corner, drawn after the board's picture and before the veil.
    DrawList WithATileMoved() {
        return Frame([this](DrawList& list) { list.AddRect(sheet, {{1, 1}, {5, 5}}, Whole, White, {{0, 0}, {9, 9}}); });
    }

    Texture sheet{.size = {1, 1}, .pixels = {{255, 255, 255, 255}}};
    Texture arena = Patterned(1);
    Texture unit = Patterned(2);
};

TEST_F(SeeThroughFrame, AStillBoardIsDrawnOnceAndThenCopiedWithTheSamePixels) {
    const DrawList still = Frame();
    const DrawList barePanel = [&] {
        DrawList list = Frame();
        list.AddRect(sheet, {{0, 0}, {40, 30}}, Whole, {1, 1, 1, 0.5f}, {{0, 0}, Vec2(FrameSize)});
        return list;
    }();
    const auto direct = DrawOffscreen(still, FrameSize);
    const auto directPanel = DrawOffscreen(barePanel, FrameSize);

    const OffscreenGl context(FrameSize);
    Hosts::GlRenderer renderer;
    const struct {
        const DrawList& list;
        Beneath beneath;
        const std::vector<Pixel>& pixels;
    } frames[] = {
        {still, Beneath::Drawn, direct},
        {still, Beneath::Kept, direct},
        {still, Beneath::FromKept, direct},
        // What the screen draws over its veil may change without the board being drawn again.
        {barePanel, Beneath::FromKept, directPanel},
        {still, Beneath::FromKept, direct},
    };
    for (std::size_t frame = 0; frame < std::size(frames); ++frame) {
        renderer.Render(frames[frame].list, {{0, 0}, FrameSize});
        EXPECT_EQ(renderer.LastBeneath(), frames[frame].beneath) << "frame " << frame;
        EXPECT_TRUE(SamePixels(OffscreenGl::Read(FrameSize), frames[frame].pixels)) << "frame " << frame;
    }
}

TEST_F(SeeThroughFrame, WhatChangedBeneathTheVeilIsDrawnAfreshAndKeptOnlyOnceItHoldsStill) {
    const Vec2i smaller{100, 80};
    using Frames = std::vector<Beneath>;
    const struct {
        const char* change;
        std::function<DrawList()> frame;
        Frames beneath;
        std::function<void()> touch = {};
        Vec2i size = FrameSize;
    } cases[] = {
        // What lies below the tile is still as it was, and is copied again at once.
        {"a tile moved", [&] { return WithATileMoved(); }, {Beneath::Kept, Beneath::Kept, Beneath::FromKept}},
        {"the first picture's pixels changed",
         [&] { return Frame(); },
         {Beneath::Drawn, Beneath::Kept, Beneath::FromKept},
         [&] {
             arena = Patterned(3);
             arena.revision = 1;
         }},
        {"the clear colour changed",
         [&] {
             return Frame({}, FrameSize, {0.5f, 0.1f, 0.1f, 1});
         },
         {Beneath::Drawn, Beneath::Kept, Beneath::FromKept}},
        {"the screen shrank",
         [&] { return Frame({}, smaller); },
         {Beneath::Drawn, Beneath::Kept, Beneath::FromKept},
         {},
         smaller},
        {"the veil became opaque", [&] { return Frame({}, FrameSize, Clear, White); }, {Beneath::None, Beneath::None}},
    };
    for (const auto& test : cases) {
        arena = Patterned(1);
        const DrawList still = Frame();
        const OffscreenGl context(FrameSize);
        Hosts::GlRenderer renderer;
        for (int warm = 0; warm < 3; ++warm)
            renderer.Render(still, {{0, 0}, FrameSize});
        ASSERT_EQ(renderer.LastBeneath(), Beneath::FromKept) << test.change;

        if (test.touch)
            test.touch();
        const DrawList changed = test.frame();
        const auto direct = DrawOffscreen(changed, test.size);
        context.MakeCurrent();
        for (const Beneath expected : test.beneath) {
            renderer.Render(changed, {{0, 0}, test.size});
            EXPECT_EQ(renderer.LastBeneath(), expected) << test.change;
            EXPECT_TRUE(SamePixels(OffscreenGl::Read(test.size), direct)) << test.change;
        }
    }
}

// A window wider than the portrait screen shows it centred between black bars; widening the window moves the screen
// sideways without changing its size. The copy holds the pixels as they were drawn in the old place, so the board is
// drawn again where it now is before it is copied there.
TEST_F(SeeThroughFrame, AScreenThatMovesInsideTheWindowIsDrawnAfreshWhereItNowIs) {
    constexpr int Bars = 200;
    const Vec2i window{FrameSize.x + Bars, FrameSize.y};
    const auto centredIn = [&](int windowWidth) {
        const int barWidth = (windowWidth - FrameSize.x) / 2;
        const Vec2 corner{static_cast<float>(barWidth), 0};
        return Rect{corner, corner + Vec2(FrameSize)};
    };
    const Rect before = centredIn(FrameSize.x + Bars / 5);
    const Rect after = centredIn(window.x);
    const DrawList still = Frame();
    const auto drawnWhole = [&](const Rect& viewport) {
        const OffscreenGl context(window);
        Hosts::GlRenderer().Render(still, viewport);
        return OffscreenGl::Read(window);
    };
    const auto wholeBefore = drawnWhole(before);
    const auto wholeAfter = drawnWhole(after);

    const OffscreenGl context(window);
    Hosts::GlRenderer renderer;
    for (const auto& [viewport, beneath, pixels] : {std::tuple{before, Beneath::Drawn, &wholeBefore},
                                                    {before, Beneath::Kept, &wholeBefore},
                                                    {before, Beneath::FromKept, &wholeBefore},
                                                    {after, Beneath::Drawn, &wholeAfter},
                                                    {after, Beneath::Kept, &wholeAfter},
                                                    {after, Beneath::FromKept, &wholeAfter}}) {
        renderer.Render(still, viewport);
        EXPECT_EQ(renderer.LastBeneath(), beneath) << "at x " << viewport.min.x;
        EXPECT_TRUE(SamePixels(OffscreenGl::Read(window), *pixels)) << "at x " << viewport.min.x;
    }
}

// Once the renderer has seen a frame of each kind, it asks for no memory: not while the board beneath a menu is drawn
// from the copy, nor when part of the board changes and what lies below the change is copied again.
TEST_F(SeeThroughFrame, AWarmFrameAllocatesNothing) {
    const DrawList still = Frame();
    const DrawList changed = WithATileMoved();
    const OffscreenGl context(FrameSize);
    Hosts::GlRenderer renderer;
    const auto alternate = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame)
            renderer.Render(frame % 4 < 2 ? still : changed, {{0, 0}, FrameSize});
    };
    alternate(8);
    const std::size_t before = Allocations::Count();
    alternate(40);
    EXPECT_EQ(Allocations::Count() - before, 0u);
}

} // namespace
} // namespace Tavrin::Tests
