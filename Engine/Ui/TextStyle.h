#pragma once

namespace Tavrin::Engine {

class Font;

// Lines are always centred vertically.
enum class TextAlign { Left, Center, Right };

// Everything but the words that decides where a text's glyphs go.
struct TextStyle {
    const Font* font = nullptr; // Without one nothing is drawn.
    float fontSize = 14.0f;     // The em, in reference pixels.
    float lineSpacing = 1.0f;   // Times the font's own line height.
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool wraps = false;        // Breaks lines at the rectangle's width; otherwise a long line spills over.
    bool shrinksToFit = false; // Lowers the font size as far as needed to stay inside the rectangle.
    bool colorTags = false;    // Obeys <color=#RRGGBB>…</color>. Never for words that come from outside.

    bool operator==(const TextStyle&) const = default;
};

} // namespace Tavrin::Engine
