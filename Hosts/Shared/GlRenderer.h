#pragma once

#include "Engine/Graphics/DrawList.h"

#include <GLES2/gl2.h>

#include <map>
#include <vector>

namespace Tavrin::Hosts {

// Draws a frame's list with OpenGL ES 2, on the desktop and in the browser alike. What it makes belongs to the current
// context and goes with it; after a lost context, make a new renderer.
//
// A see-through screen over the whole frame (a menu over the board) ends what lies beneath it with its own veil: the
// last quad that covers the whole frame with a translucent colour. Once the quads up to there (or the first of them)
// are drawn as they were on the frame before, in the same place in the window, the window is copied when they are in
// it, and on the frames after, while they stay byte for byte the same, that copy is drawn as one opaque quad in their
// place; the pixels are the same either way.
class GlRenderer {
public:
    // Throws when the shaders do not build.
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // `viewport` is the screen's place in the window; the rest of the window is left black.
    void Render(const Engine::DrawList& list, const Engine::Rect& viewport);

    // How the last frame drew what lay beneath a see-through screen.
    enum class Beneath {
        None,     // There was no see-through screen over the whole frame.
        Drawn,    // Drawn with the rest, since it changed from the frame before.
        Kept,     // Drawn, and the window copied as it then was.
        FromKept, // Drawn from the copy made on an earlier frame.
    };
    Beneath LastBeneath() const { return lastBeneath; }

private:
    struct Uploaded {
        GLuint name = 0;
        int revision = -1;
    };
    // A draw call of a frame's list, and the revision of its picture then.
    struct Use {
        std::size_t firstQuad = 0;
        const Engine::Texture* picture = nullptr;
        int revision = 0;
        bool operator==(const Use&) const = default;
    };
    // What lay beneath a see-through screen on a frame; the frame's place in the window and its clear colour belong
    // to it too.
    struct Underlay {
        std::vector<Engine::DrawList::Quad> quads;
        std::vector<Use> uses;
        Engine::Color clearColor;
        Engine::Rect viewport;
        const Engine::Texture* sheet = nullptr;
        int sheetRevision = 0;
    };

    void Bind(const Engine::Texture& texture, GLenum unit);
    // Draws the quads from `first` up to `end`, whose first one lies at `bufferFirst` in the vertex buffer.
    void DrawRange(const Engine::DrawList& list, std::size_t first, std::size_t end, std::size_t bufferFirst);
    static void FindUses(const Engine::DrawList& list, std::size_t end, std::vector<Use>& into);
    std::size_t Remember(const Engine::DrawList& list, std::size_t end, const Engine::Rect& viewport);
    void Prepare(const Engine::DrawList& list, const Engine::Rect& viewport);
    void DrawAndKeep(const Engine::DrawList& list, std::size_t count, const Engine::Rect& viewport);
    bool Keep(const Engine::Rect& viewport);
    void DrawFromKept(const Engine::DrawList& list, std::size_t count, const Engine::Rect& viewport);
    void DrawWhole(const Engine::DrawList& list, const Engine::Rect& viewport);
    void DropKept();

    GLint screenSizeUniform = -1;
    std::map<const Engine::Texture*, Uploaded> textures;

    Underlay before;
    std::vector<Use> uses; // This frame's, kept from frame to frame so that a warm frame allocates nothing.
    GLuint keptPicture = 0;
    Engine::Rect keptViewport; // Where the kept picture was copied from.
    bool cannotKeep = false;   // This context could not draw into a picture.
    std::size_t keptCount = 0; // How many of the first quads the kept picture holds, when it holds any.
    Beneath lastBeneath = Beneath::None;
};

} // namespace Tavrin::Hosts
