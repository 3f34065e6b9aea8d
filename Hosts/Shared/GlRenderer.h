#pragma once

#include "Engine/Graphics/DrawList.h"

#include <GLES2/gl2.h>

#include <map>

namespace Tavrin::Hosts {

// Draws a frame's list with OpenGL ES 2, on the desktop and in the browser alike. What it makes belongs to the current
// context and goes with it; after a lost context, make a new renderer.
class GlRenderer {
public:
    // Throws when the shaders do not build.
    GlRenderer();

    // `viewport` is the screen's place in the window; the rest of the window is left black.
    void Render(const Engine::DrawList& list, const Engine::Rect& viewport);

private:
    struct Uploaded {
        GLuint name = 0;
        int revision = -1;
    };

    void Bind(const Engine::Texture& texture, GLenum unit);

    GLint screenSizeUniform = -1;
    std::map<const Engine::Texture*, Uploaded> textures;
};

} // namespace Tavrin::Hosts
