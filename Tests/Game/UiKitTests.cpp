/*
 * Checks the widgets that UiKit's builders put on a canvas: their pictures, colours, geometry,
 * text layout and answer to a press. Each test first calls Init with the font and pictures it
 * wants, then builds on the fixture's canvas and reads the components back.
 */
#include "Engine/Graphics/Resources.h"
#include "Engine/Ui/Canvas.h"
#include "Scripts/UI/UiKit.h"
#include "Tests/Support/HostTest.h"

namespace Tavrin::Tests {

using namespace Engine;
using UI::UiKit;

// What the interface kit's builders make, on a canvas of their own.
class Kit : public HostTest {
protected:
    void SetUp() override {
        StartEmpty();
        canvas = Scene::Create("Canvas").Add<Canvas>().Owner();
    }

    Handle<SceneObject> canvas;
};

TEST_F(Kit, AButtonWithoutAPanelPictureIsAFlatTintedPanelWhoseLabelLetsItsPressesThrough) {
    constexpr Color Teal{0.2f, 0.6f, 0.55f, 1};
    UiKit::Init(&Resources::DefaultFont(), nullptr, nullptr);
    Button& button =
        UiKit::CreateButton(*canvas, "Button", "OK", {.at = {100, -50}, .size = {100, 60}, .font = 30, .color = Teal});
    int clicks = 0;
    button.OnClick.Subscribe([&] { ++clicks; });
    // Held by reference, so the check after the press sees the tint change on this same panel.
    const Image& panel = *button.Owner().Get<Image>();
    EXPECT_EQ(panel.sprite, nullptr);
    EXPECT_EQ(panel.mode, Image::Mode::Plain);
    EXPECT_EQ(panel.color, Teal);

    const Text& label = UiKit::LabelOf(button);
    EXPECT_EQ(label.Owner().name, "Label");
    // The label is inset from the button: 100 by 60 becomes 80 by 50 around the same centre.
    EXPECT_EQ(RectOf("Button/Label").Size(), Vec2(80, 50));
    EXPECT_EQ(RectOf("Button/Label").Centre(), RectOf("Button").Centre());
    // The colour asked for goes to the panel only; the label stays white.
    EXPECT_EQ(label.color, White);
    ASSERT_TRUE(label.shadow);
    EXPECT_EQ(label.shadow->color, (Color{0, 0, 0, 0.6f}));
    EXPECT_EQ(label.shadow->offset, Vec2(3, -3));

    // The finger lands on the label, so the button reacts only if the label does not catch the
    // press.
    host.Finger(PointerEvent::Action::Press, RectOf("Button/Label").Centre());
    host.Step();
    EXPECT_LT(panel.tint.r, 1.0f) << "pressed";
    host.Finger(PointerEvent::Action::Release, RectOf("Button/Label").Centre());
    host.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Kit, APanelIsSlicedOnlyWithItsPictureAndATextSpillsOutOfItsBoxCentred) {
    const Sprite& picture = Resources::CreateSprite("KitPanel", 8, 8, [](Vec2i) { return 1.0f; });
    UiKit::Init(&Resources::DefaultFont(), &picture, nullptr);
    const Image& panel = UiKit::CreatePanel(*canvas, "Panel", {.size = {300, 200}});
    EXPECT_EQ(panel.sprite, &picture);
    EXPECT_EQ(panel.mode, Image::Mode::Sliced);
    // The picture given to Init is for panels; a plain image does not take it.
    EXPECT_EQ(UiKit::CreateImage(*canvas, "Image", {.size = {300, 200}}).sprite, nullptr);

    const Text& text =
        UiKit::CreateText(*canvas, "Text", "MUCH TOO WIDE FOR THIS BOX", {.size = {120, 40}, .font = 40});
    EXPECT_FALSE(text.catchesPointer);
    const TextLayout& layout = text.LayoutIn({120, 40});
    EXPECT_EQ(layout.FontSize(), 40) << "not shrunk";
    EXPECT_GT(layout.Size().x, 120) << "not cut";
    // Two lines at size 40 would need about 80, so a smaller height means one line.
    EXPECT_LT(layout.Size().y, 80) << "not wrapped";
    const TextLayout::Glyph& first = layout.Glyphs().front();
    const TextLayout::Glyph& last = layout.Glyphs().back();
    // Adds the left edge of the first glyph to the right edge of the last, whose advance is scaled
    // by the font size of 40. Edges at -250 and 250 add up to 0, so the sum is near 0 only when
    // the line is centred.
    EXPECT_NEAR(first.pen.x + (last.pen.x + last.advance * 40), 0, 0.5f) << "centred on its box";
}

} // namespace Tavrin::Tests
