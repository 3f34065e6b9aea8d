/*
 * Finds interface elements by path with a depth-first walk from the scene's roots, and turns them
 * into input for the headless host. Find picks the object, TextAt and RectOf ask it for a
 * component, and Tap and TypeInto aim at the centre of its rectangle. A path that leads nowhere
 * ends in an exception.
 */
#include "Tests/Support/HostTest.h"

#include "Engine/Foundation/Strings.h"
#include "Tests/Support/Screenshot.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <stdexcept>

namespace Tavrin::Tests {

using Engine::SceneObject;

namespace {

// An object that matches the first name uses it up, and one that does not passes the names on
// unchanged, which lets a path skip levels. For "HomeScreen/Amount", a root "Canvas" passes both
// on, "HomeScreen" passes on "Amount", and the object "Amount" leaves nothing over and is the
// result. `names` must not be empty.
SceneObject* Search(const SceneObject::List& objects, std::span<const std::string> names, bool shownOnly) {
    for (const auto& object : objects) {
        // Skipping the object skips its children too, so nothing below a hidden parent counts as
        // shown.
        if (shownOnly && !object->IsActive())
            continue;
        const auto rest = names.subspan(object->name == names.front() ? 1 : 0);
        if (SceneObject* found = rest.empty() ? object.get() : Search(object->Children(), rest, shownOnly))
            return found;
    }
    return nullptr;
}

SceneObject* Search(std::string_view path, bool shownOnly) {
    return Search(Engine::Scene::Roots(), Engine::Strings::Split(path, '/'), shownOnly);
}

template <class T>
T& Require(T* found, std::string_view what, std::string_view path) {
    if (!found)
        throw std::runtime_error(fmt::format("there is no {} at {}", what, path));
    return *found;
}

} // namespace

SceneObject& HostTest::Find(std::string_view path) {
    // The search is limited to shown objects when one of them matches, so a hidden namesake
    // earlier in the tree is not returned in its place.
    return Require(Search(path, IsShown(path)), "object", path);
}

bool HostTest::IsShown(std::string_view path) {
    return Search(path, true) != nullptr;
}

Engine::Text& HostTest::TextAt(std::string_view path) {
    return Require(Find(path).GetInChildren<Engine::Text>(), "text", path);
}

Engine::Rect HostTest::RectOf(std::string_view path) {
    return Require(Find(path).Get<Engine::LayoutRect>(), "interface element", path).Resolve().rect;
}

void HostTest::Tap(std::string_view path) {
    // The expectation does not stop the test, so the tap still goes to the place of a hidden
    // element. A path without any object throws in RectOf.
    EXPECT_TRUE(IsShown(path)) << path << " is not on the screen";
    host.Tap(RectOf(path).Centre());
}

void HostTest::TypeInto(std::string_view path, std::string text) {
    Tap(path);
    host.Type(std::move(text));
}

int HostTest::TimesPlayed(std::string_view sound) const {
    const auto& sounds = host.recorder.sounds;
    const std::string path = fmt::format("Audio/{}", sound);
    return static_cast<int>(
        std::count_if(sounds.begin(), sounds.end(), [&](const auto& played) { return played.path == path; }));
}

void HostTest::Screenshot(const std::string& name) {
    if (const char* folder = std::getenv("TAVRIN_SCREENSHOTS"))
        SaveScreenshot(host.Draw(), Engine::Screen::Size(), std::filesystem::path(folder) / (name + ".png"));
}

} // namespace Tavrin::Tests
