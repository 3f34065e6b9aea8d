#pragma once

#include "Engine/Ui/LayoutRect.h"

namespace Tavrin::Engine {

// The root of an interface, laid over the whole screen. It scales its reference pixels by the geometric mean of the
// screen's ratios to 1080 × 1920. Canvases with a higher sorting order lie on top.
class Canvas final : public Component {
public:
    explicit Canvas(int order = 0) : sortingOrder(order) {}

    int SortingOrder() const { return sortingOrder; }
    Placement Resolve() const;

private:
    void OnEnable() override;
    void OnDisable() override;

    int sortingOrder;
};

} // namespace Tavrin::Engine
