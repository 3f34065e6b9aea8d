#include "Engine/Graphics/DistanceField.h"

#include <algorithm>

namespace Tavrin::Engine {
namespace {

// The outline is traced on a bitmap this many times finer than the field. Odd, so that a field pixel has a centre.
constexpr int Oversampling = 3;
constexpr int Reach = DistanceField::Spread * Oversampling;

// Points along a glyph's outline, found between the pixels of its bitmap. Tracing the bitmap rather than the curves
// ignores the seams where a font's strokes overlap.
class Outline {
public:
    explicit Outline(const Font::Bitmap& glyph) : bitmap(glyph) {
        for (int y = -1; y <= bitmap.size.y; ++y) {
            auto& row = rows.emplace_back();
            for (int x = -1; x <= bitmap.size.x; ++x) {
                const float here = Coverage(x, y) - 0.5f;
                const float right = Coverage(x + 1, y) - 0.5f;
                const float below = Coverage(x, y + 1) - 0.5f;
                if ((here > 0) != (right > 0))
                    row.push_back(Vec2(x, y) + Vec2{Crossing(here, right), 0});
                if ((here > 0) != (below > 0))
                    row.push_back(Vec2(x, y) + Vec2{0, Crossing(here, below)});
            }
        }
    }

    // In fine pixels, positive inside, and no further than `Reach`.
    float SignedDistance(int x, int y) const {
        float nearest = Reach * Reach;
        const int lastRow = std::min(y + 1 + Reach, static_cast<int>(rows.size()) - 1);
        for (int row = std::max(y - Reach, 0); row <= lastRow; ++row) {
            for (const Vec2& point : rows[row]) {
                const float dx = point.x - static_cast<float>(x);
                const float dy = point.y - static_cast<float>(y);
                nearest = std::min(nearest, dx * dx + dy * dy);
            }
        }
        return Coverage(x, y) > 0.5f ? std::sqrt(nearest) : -std::sqrt(nearest);
    }

private:
    // Where between two neighbouring pixels the outline passes, from their coverages less one half.
    static float Crossing(float from, float to) { return from > 0 ? 0.5f + from + to : 0.5f - from - to; }

    float Coverage(int x, int y) const {
        if (x < 0 || y < 0 || x >= bitmap.size.x || y >= bitmap.size.y)
            return 0.0f;
        return static_cast<float>(bitmap.coverage[static_cast<std::size_t>(y) * bitmap.size.x + x]) / 255.0f;
    }

    const Font::Bitmap& bitmap;
    std::vector<std::vector<Vec2>> rows; // Points on the outline, from the row above the bitmap downwards.
};

} // namespace

DistanceField DistanceField::Of(const Font& font, int glyph) {
    const Font::Bitmap fine = font.Rasterize(glyph, PixelsPerEm * Oversampling);
    if (fine.coverage.empty())
        return {};

    DistanceField field;
    field.topLeft = Vec2(fine.topLeft.x - Reach, Reach - fine.topLeft.y) / (PixelsPerEm * Oversampling);
    Texture& picture = field.picture;
    picture.size = (fine.size + (Oversampling - 1)) / Oversampling + 2 * Spread;
    picture.pixels.resize(static_cast<std::size_t>(picture.size.x) * picture.size.y);

    const Outline outline(fine);
    const auto centreOf = [](int pixel) { return pixel * Oversampling + Oversampling / 2 - Reach; };
    for (int y = 0; y < picture.size.y; ++y) {
        for (int x = 0; x < picture.size.x; ++x) {
            const float distance = outline.SignedDistance(centreOf(x), centreOf(y));
            picture.At(x, y).a = static_cast<std::uint8_t>(RoundToInt(255 * (0.5f + distance / (2 * Reach))));
        }
    }
    return field;
}

} // namespace Tavrin::Engine
