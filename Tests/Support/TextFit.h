#pragma once

#include "Engine/Scene/SceneObject.h"

#include <string>
#include <vector>

namespace Tavrin::Tests {

// A sentence for every shown text inside `root` that runs off the screen, off the image that it is written on or off
// the "Panel" behind it, or into another text, a button or a picture. What a mask has cut off is not looked at.
std::vector<std::string> MisplacedTexts(const Engine::SceneObject& root);

} // namespace Tavrin::Tests
