/*
 * Builds small interfaces under a canvas, feeds them taps, drags, keys and window sizes, and
 * checks the clicks, rectangles, text layouts or pixels that come out. Elements are found again by
 * the name or path they were made with, and buttons add their names to one shared list in the
 * order in which they fire. Positions of elements are canvas units from the parent's centre unless
 * a test moves the anchors, while the pointer positions given to the host are screen pixels with y
 * pointing up. Posted events take effect when the host next steps.
 */
#include "Engine/Foundation/Strings.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Canvas.h"
#include "Engine/Ui/InputField.h"
#include "Engine/Ui/ScrollView.h"
#include "Tests/Support/HostTest.h"
#include "Tests/Support/Screenshot.h"

namespace Tavrin::Engine {

using Action = PointerEvent::Action;

class Ui : public Tests::HostTest {
protected:
    void SetUp() override {
        StartEmpty();
        canvas = Scene::Create("Canvas").Add<Canvas>().Owner();
    }

    template <class T = Image>
    static T& Element(SceneObject& parent, std::string name, Vec2 at, Vec2 size) {
        auto& rect = Scene::Create(std::move(name), &parent).Add<LayoutRect>();
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        return rect.Owner().Add<T>();
    }

    Button& AddButton(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size) {
        auto& button = Element(parent, name, at, size).Owner().Add<Button>();
        // The name is captured by copy, because the caller's string may be gone by the time of the
        // click.
        button.OnClick.Subscribe([this, name] { clicks.push_back(name); });
        return button;
    }

    static Text& AddText(SceneObject& parent, std::string name, std::string content, Vec2 size, Vec2 at = {0, 0}) {
        auto& text = Element<Text>(parent, std::move(name), at, size);
        text.content = std::move(content);
        // Lets a tap pass through to the box or button that the text lies on.
        text.catchesPointer = false;
        text.style = {.font = Resources::LoadFont("Fonts/Baloo2-ExtraBold"), .fontSize = 40};
        return text;
    }

    static Vec2 SizeOf(const Text& text) { return text.LayoutIn(text.Owner().Get<LayoutRect>()->sizeDelta).Size(); }

    Handle<SceneObject> canvas;
    std::vector<std::string> clicks;
};

TEST_F(Ui, OnlyTheInnermostTopmostButtonFiresAndOnlyOnAReleaseOverIt) {
    Button& row = AddButton(*canvas, "Row", {0, 0}, {600, 200});
    Button& info = AddButton(row.Owner(), "Info", {200, 0}, {80, 80});
    // Lies over the left part of Row and has no button, so it swallows the tap that Row would
    // otherwise get.
    Element(*canvas, "Cover", {-200, 0}, {100, 100});

    Tap("Info");
    Tap("Row");
    Tap("Cover");
    host.Drag(RectOf("Row").Centre(), {10, 10});
    host.Drag({10, 10}, RectOf("Row").Centre());
    // A disabled button still takes its tap, which does not fall through to Row.
    info.SetInteractable(false);
    Tap("Info");
    EXPECT_THAT(clicks, testing::ElementsAre("Info", "Row"));
}

TEST_F(Ui, TapsThatArriveInOneFrameAllCountWhereTheyFell) {
    AddButton(*canvas, "Left", {-300, 0}, {200, 200});
    AddButton(*canvas, "Right", {300, 0}, {200, 200});
    for (const char* name : {"Left", "Right", "Left"}) {
        host.Mouse(Action::Press, RectOf(name).Centre());
        host.Mouse(Action::Release, RectOf(name).Centre());
    }
    host.Step();
    // One tap is played in a frame and the others wait their turn, so that a press and its release
    // are not lost among those of the next tap.
    EXPECT_THAT(clicks, testing::ElementsAre("Left"));
    host.RunFor(0.1f);
    EXPECT_THAT(clicks, testing::ElementsAre("Left", "Right", "Left"));
}

TEST_F(Ui, AFingerIsOverTheInterfaceInTheFrameInWhichItsTapHidesIt) {
    Button& close = AddButton(*canvas, "Close", {0, 0}, {200, 200});
    close.OnClick.Subscribe([&] { close.Owner().SetActive(false); });
    host.Finger(Action::Press, RectOf("Close").Centre());
    host.Finger(Action::Release, RectOf("Close").Centre());
    host.Step();
    EXPECT_FALSE(IsShown("Close"));
    // The button is already hidden, yet the finger still counts as over it for this frame, so game
    // code that asks does not take the same tap for its own.
    EXPECT_EQ(UiSystem::HitsUnder(Input::PrimaryTouch()).size(), 1u);
    EXPECT_FALSE(Input::Mouse().released);
}

TEST_F(Ui, AButtonShowsHoverPressAndDisabledTintsAndACancelledTouchIsNoClick) {
    Button& button = AddButton(*canvas, "Button", {0, 0}, {200, 200});
    // A reference to the live tint, while hovered below is a copy to measure later tints against.
    const Color& tint = button.Owner().Get<Image>()->tint;
    host.Mouse(Action::Move, RectOf("Button").Centre());
    host.Step();
    const Color hovered = tint;
    host.Finger(Action::Press, RectOf("Button").Centre());
    host.Step();
    EXPECT_LT(tint.r, hovered.r);
    EXPECT_LT(hovered.r, 1.0f);
    host.Finger(Action::Cancel, RectOf("Button").Centre());
    host.Step();
    EXPECT_EQ(tint, White);
    EXPECT_THAT(clicks, testing::IsEmpty());
    button.SetInteractable(false);
    EXPECT_LT(tint.a, 1.0f);
}

TEST_F(Ui, AScrollViewDragsWithoutClickingGlidesStopsAtItsEndsAndMasks) {
    SceneObject& view = Element(*canvas, "View", {0, 0}, {600, 600}).Owner();
    view.Get<LayoutRect>()->masksChildren = true;
    SceneObject& content = Element(view, "Content", {0, 0}, {600, 2000}).Owner();
    LayoutRect& rect = *content.Get<LayoutRect>();
    // Held by its top edge, the content rests at y 0 and can scroll up to 2000 - 600 = 1400.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 1};
    view.Add<ScrollView>(rect).wheelSensitivity = 30;
    AddButton(content, "First", {0, 700}, {600, 600});
    // Lies 700 to 900 below the content's top, past the 600 that View shows, so neither a tap nor
    // the drawing may reach it.
    AddButton(content, "Hidden", {0, 200}, {600, 200});

    Tap("Hidden");
    for (const auto& quad : host.Draw().Quads())
        EXPECT_GE(quad[0].position.y, RectOf("View").min.y);

    host.Drag({540, 800}, {540, 1000});
    const float atRelease = rect.anchoredPosition.y;
    host.RunFor(3);
    // The drag of 200 pixels carries the content along, and the glide after the release has to add
    // more than 100. Press and release both fell on First, which must not count as a click.
    EXPECT_GE(atRelease, 200);
    EXPECT_GT(rect.anchoredPosition.y, atRelease + 100);
    EXPECT_THAT(clicks, testing::IsEmpty());

    host.Wheel({540, 960}, -100);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 1400);
    host.Wheel({540, 960}, 100);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 0);
}

// The same flick, a finger moving steadily and then let go, on a fast device and on a slow one.
TEST_F(Ui, AFlickGlidesAsFarAtTenFramesASecondAsAtSixty) {
    SceneObject& view = Element(*canvas, "View", {0, 0}, {600, 600}).Owner();
    // Long enough that the glide does not meet an end, which would hide a difference between the
    // two frame rates.
    SceneObject& content = Element(view, "Content", {0, 0}, {600, 20000}).Owner();
    LayoutRect& rect = *content.Get<LayoutRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 1};
    view.Add<ScrollView>(rect);
    const auto scrolledByFlick = [&](float frameTime) {
        constexpr float FlickSeconds = 0.3f;
        constexpr float Speed = 1000; // Pixels a second.
        rect.anchoredPosition.y = 0;
        Vec2 finger{540, 700};
        host.Finger(Action::Press, finger);
        host.RunFor(frameTime, frameTime);
        // The finger leaves the glass in the frame of its last move.
        for (int frame = RoundToInt(FlickSeconds / frameTime); frame > 0; --frame) {
            // At 0.1 seconds a frame this makes 3 moves of 100 pixels, and at sixty frames a
            // second 18 of about 17; both cover 300.
            finger.y += Speed * frameTime;
            host.Finger(Action::Move, finger);
            if (frame == 1)
                host.Finger(Action::Release, finger);
            host.RunFor(frameTime, frameTime);
        }
        host.RunFor(3, frameTime);
        return rect.anchoredPosition.y;
    };
    const float fast = scrolledByFlick(Hosts::HeadlessHost::FrameTime);
    EXPECT_NEAR(scrolledByFlick(0.1f), fast, fast / 20);
}

TEST_F(Ui, AWideWindowShowsTheGameBetweenBarsAndUnderThePointer) {
    AddButton(*canvas, "Corner", {490, 910}, {100, 100});
    Screen::Resize({{1920, 960}});
    // An empty size is ignored and leaves the viewport as it was: 540 by 960, between bars of
    // (1920 - 540) / 2 = 690.
    Screen::Resize({{0, 0}});
    EXPECT_EQ(Screen::Viewport(), (Rect{{690, 0}, {1230, 960}}));
    for (const Action action : {Action::Press, Action::Release})
        Input::Post(PointerEvent{action, {1210, 20}});
    host.Step();
    EXPECT_THAT(clicks, testing::ElementsAre("Corner"));

    Screen::Resize({{1080, 2400}});
    // The ratios are 1 and 1.25, and the square root of their product, 1.118, turns 100 into
    // 111.8.
    EXPECT_NEAR(RectOf("Corner").Size().x, 111.8f, 0.1f);
}

// The canvas follows the mean of the two ratios, except on a phone taller than 9:20, where the mean would push the
// sides of a full-width layout off the screen.
TEST_F(Ui, AVeryTallScreenStillShowsALayoutOfNineHundredAndSixtyAcross) {
    Element(*canvas, "Row", {0, 0}, {960, 100});
    Screen::Resize({{1080, 2400}});
    EXPECT_NEAR(RectOf("Row").Size().x, 960 * std::sqrt(2400.0f / 1920), 0.1f);
    Screen::Resize({{1080, 2640}});
    // The mean would give a scale of 1.173 and a row of 1126 pixels, so the scale is held at 1080
    // / 960 = 1.125.
    EXPECT_NEAR(RectOf("Row").Size().x, 1080, 0.1f);
}

TEST_F(Ui, AnInputFieldEditsByCharacterWithinItsLimitAndMasksAPassword) {
    SceneObject& box = Element(*canvas, "Box", {0, 0}, {300, 90}).Owner();
    Text& shown = AddText(box, "Text", "", {260, 80});
    Text& placeholder = AddText(box, "Placeholder", "NAME", {260, 80});
    shown.style.align = TextAlign::Left;
    auto& field = box.Add<InputField>(shown, placeholder);
    field.characterLimit = 30;

    // The field has not been tapped yet, so this must not reach it.
    host.Type("unheard");
    TypeInto("Box", "жé\nab");
    EXPECT_TRUE(host.device.openKeyboard);
    EXPECT_FALSE(placeholder.IsEnabled());
    const Image& caret = *Find("Box/Caret").Get<Image>();
    const float caretAtEnd = RectOf("Box/Caret").Centre().x;
    // The field holds "жéab", without the line break. Two steps left stand before a, Backspace
    // takes é, Delete takes a, and Home and Right end up after ж. Both ж and é are two bytes long,
    // so moving or deleting by bytes would break them.
    for (const EditKey key :
         {EditKey::Left, EditKey::Left, EditKey::Backspace, EditKey::Delete, EditKey::Home, EditKey::Right})
        host.Press(key);
    host.Type("-");
    EXPECT_EQ(field.Value(), "ж-b");
    EXPECT_TRUE(caret.IsEnabled());
    EXPECT_THAT(RectOf("Box/Caret").Centre().x,
                testing::AllOf(testing::Gt(RectOf("Box/Text").min.x + 20), testing::Lt(caretAtEnd - 20)));

    host.Type(std::string(100, 'W'));
    // Two characters before the caret and one after it leave room for 27 of the hundred within the
    // limit of 30.
    EXPECT_EQ(field.Value(), "ж-" + std::string(27, 'W') + "b");
    EXPECT_LE(SizeOf(shown).x, 260);

    field.contentType = ContentType::Password;
    field.SetValue("éé");
    // One dot for each character, not for each of the four bytes.
    EXPECT_EQ(shown.content, "••");
    host.Tap({10, 10});
    EXPECT_FALSE(host.device.openKeyboard);
    EXPECT_FALSE(caret.IsEnabled());
}

TEST_F(Ui, TextIsKernedWrappedShrunkAndTakesMarkupOnlyWhenAsked) {
    const auto width = [&](const char* content) {
        // Placed far outside the screen, to stay out of the picture taken at the end.
        return SizeOf(AddText(*canvas, "Probe", content, {0, 0}, {0, 5000})).x;
    };
    EXPECT_LT(width("AV"), width("A") + width("V"));

    Text& wrapped =
        AddText(*canvas, "Wrapped", "A wall that shoots, and Жук Supercalifragilistic", {250, 400}, {0, 500});
    wrapped.style.wraps = true;
    EXPECT_LE(SizeOf(wrapped).x, 250);
    EXPECT_GT(SizeOf(wrapped).y, 3 * 40);

    Text& shrunk = AddText(*canvas, "Shrunk", "FAR TOO LONG FOR ITS BOX", {300, 60}, {0, 150});
    shrunk.style.shrinksToFit = true;
    // The lower bound catches text made smaller than its box requires.
    EXPECT_THAT(SizeOf(shrunk).x, testing::AllOf(testing::Gt(280), testing::Le(300)));

    Text& marked = AddText(*canvas, "Marked", "a<color=#FF0000>Ж</color>", {300, 60});
    // Without colorTags the markup is plain text: a, 15 characters of opening tag, Ж and 8 of
    // closing tag make 25.
    EXPECT_EQ(marked.LayoutIn({}).Glyphs().size(), 25u);
    marked.style.colorTags = true;
    const auto& glyphs = marked.LayoutIn({}).Glyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(glyphs[1].font, &Resources::DefaultFont());

    AddText(*canvas, "Huge", "GO! 3&g", {0, 0}, {0, -400}).style.fontSize = 280;
    Screenshot("text");
}

// Drawn by the real renderer, white on black: across the middle of an I, only its two edges are neither.
TEST_F(Ui, TextIsSharpAtEverySize) {
    Text& text = AddText(*canvas, "Text", "I", {0, 0});
    const Vec2i size = Screen::Size();
    for (const float fontSize : {30.0f, 120.0f, 500.0f}) {
        text.style.fontSize = fontSize;
        const std::vector<Pixel> pixels = Tests::DrawOffscreen(host.Draw(), size);
        const auto row = [&](int y) { return std::span(pixels).subspan(static_cast<std::size_t>(y) * size.x, size.x); };
        std::vector<int> inkedRows;
        for (int y = 0; y < size.y; ++y) {
            if (const auto line = row(y);
                std::any_of(line.begin(), line.end(), [](Pixel pixel) { return pixel.r > 128; }))
                inkedRows.push_back(y);
        }
        ASSERT_FALSE(inkedRows.empty()) << fontSize;
        // Halfway down the inked rows the line cuts the stem, clear of the top and bottom edges,
        // where a whole row may be grey.
        const auto middle = row(inkedRows[inkedRows.size() / 2]);
        const auto count = [&](auto test) { return std::count_if(middle.begin(), middle.end(), test); };
        // Rules out a stem that is merely grey: at size 500, more than 25 pixels must be nearly
        // full white.
        EXPECT_GT(count([](Pixel pixel) { return pixel.r >= 240; }), fontSize / 20) << fontSize;
        // Allows two grey pixels for each edge at every size, while a small glyph stretched to 500
        // would spread its edges wider.
        EXPECT_LE(count([](Pixel pixel) { return pixel.r > 15 && pixel.r < 240; }), 4) << fontSize;
    }
}

TEST_F(Ui, MoreGlyphsThanTheSheetHoldsStillDraw) {
    Text& text = AddText(*canvas, "Text", "", {0, 0});
    for (char32_t character = 0x100; character < 0x250; ++character) {
        text.content = Strings::Encode(std::u32string(1, character));
        // Each of the 336 characters is drawn alone, so one that found no room in the sheet would
        // show as a missing quad.
        EXPECT_EQ(host.Draw().Quads().size(), 1u) << text.content;
    }
}

} // namespace Tavrin::Engine
