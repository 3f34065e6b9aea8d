#pragma once

#include "Engine/Ui/Graphic.h"
#include "Engine/Ui/TextLayout.h"

#include <optional>
#include <string>

namespace Tavrin::Engine {

// Words in an interface. Change its fields freely: it is set again when it is next drawn, and only if it has to be.
class Text final : public Graphic {
public:
    struct Shadow {
        Color color;
        Vec2 offset{0, 0};
    };

    void Draw(DrawList& list, const Placement& placement, const Rect& clip) const override;

    // As it is set in a box of this size, in reference pixels.
    const TextLayout& LayoutIn(Vec2 box) const;

    std::string content;
    TextStyle style;
    std::optional<Shadow> shadow;

private:
    struct Cache {
        std::string content;
        TextStyle style;
        Vec2 box{0, 0};
        TextLayout layout;
    };

    mutable Cache cache;
};

} // namespace Tavrin::Engine
