#include "Hosts/Shared/GlRenderer.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Tavrin::Hosts {

using Engine::DrawList;

namespace {

constexpr const char* VertexShader = R"(
uniform vec2 screenSize;
attribute vec2 position;
attribute vec2 uv;
attribute vec4 color;
attribute float source;
varying vec2 vUv;
varying vec4 vColor;
varying float vSource;
void main() {
    vUv = uv;
    vColor = color;
    vSource = source;
    gl_Position = vec4(position / screenSize * 2.0 - 1.0, 0.0, 1.0);
})";

// Both textures are read outside the choice, where the mip level is well defined.
constexpr const char* FragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D picture;
uniform sampler2D sheet;
varying vec2 vUv;
varying vec4 vColor;
varying float vSource;
void main() {
    vec4 fromPicture = texture2D(picture, vUv, -0.5);
    vec4 fromSheet = texture2D(sheet, vUv);
    vec4 glyph = vec4(clamp((fromSheet.a - 0.5) * vSource + 0.5, 0.0, 1.0));
    gl_FragColor = vColor * (vSource < 0.0 ? fromPicture : vSource > 0.0 ? glyph : fromSheet);
})";

struct Attribute {
    const char* name;
    GLint size;
    GLenum type;
    std::size_t offset;
};

constexpr std::array<Attribute, 4> Attributes{{
    {"position", 2, GL_FLOAT, offsetof(DrawList::Vertex, position)},
    {"uv", 2, GL_FLOAT, offsetof(DrawList::Vertex, uv)},
    {"color", 4, GL_UNSIGNED_BYTE, offsetof(DrawList::Vertex, color)},
    {"source", 1, GL_FLOAT, offsetof(DrawList::Vertex, source)},
}};

constexpr GLenum PictureUnit = GL_TEXTURE0;
constexpr GLenum SheetUnit = GL_TEXTURE1;

GLuint BuildProgram() {
    const GLuint program = glCreateProgram();
    for (const auto& [type, source] :
         {std::pair{GL_VERTEX_SHADER, VertexShader}, {GL_FRAGMENT_SHADER, FragmentShader}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    for (GLuint i = 0; i < Attributes.size(); ++i)
        glBindAttribLocation(program, i, Attributes[i].name);
    glLinkProgram(program);

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::array<char, 512> reason{};
        glGetProgramInfoLog(program, reason.size(), nullptr, reason.data());
        throw std::runtime_error(std::string("the shaders could not be built: ") + reason.data());
    }
    return program;
}

void CreateBuffers() {
    std::vector<GLushort> indices;
    for (std::size_t quad = 0; quad < DrawList::MaxBatchQuads; ++quad) {
        for (const std::size_t corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<GLushort>(quad * 4 + corner));
    }
    std::array<GLuint, 2> buffers{};
    glGenBuffers(buffers.size(), buffers.data());
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
}

void PointAttributesAt(std::size_t firstQuad) {
    for (GLuint i = 0; i < Attributes.size(); ++i) {
        const Attribute& attribute = Attributes[i];
        const std::size_t offset = firstQuad * sizeof(DrawList::Quad) + attribute.offset;
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attribute.size, attribute.type, attribute.type == GL_UNSIGNED_BYTE,
                              sizeof(DrawList::Vertex),
                              reinterpret_cast<const void*>(offset)); // NOLINT(performance-no-int-to-ptr): GL's way.
    }
}

void ClearViewport(const Engine::Rect& viewport, Engine::Color color) {
    const Engine::Vec2i corner = viewport.min;
    const Engine::Vec2i size = viewport.Size();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(corner.x, corner.y, size.x, size.y);
    glClearColor(color.r, color.g, color.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glViewport(corner.x, corner.y, size.x, size.y);
}

} // namespace

GlRenderer::GlRenderer() {
    const GLuint program = BuildProgram();
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "picture"), PictureUnit - GL_TEXTURE0);
    glUniform1i(glGetUniformLocation(program, "sheet"), SheetUnit - GL_TEXTURE0);
    screenSizeUniform = glGetUniformLocation(program, "screenSize");
    CreateBuffers();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::Render(const DrawList& list, const Engine::Rect& viewport) {
    ClearViewport(viewport, list.ClearColor());
    glUniform2f(screenSizeUniform, viewport.Size().x, viewport.Size().y);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Quads().size() * sizeof(DrawList::Quad)),
                 list.Quads().data(), GL_STREAM_DRAW);
    Bind(list.Sheet(), SheetUnit);
    for (const DrawList::Batch& batch : list.Batches()) {
        Bind(batch.picture ? *batch.picture : list.Sheet(), PictureUnit);
        PointAttributesAt(batch.firstQuad);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
    }
}

void GlRenderer::Bind(const Engine::Texture& texture, GLenum unit) {
    Uploaded& uploaded = textures[&texture];
    if (uploaded.name == 0)
        glGenTextures(1, &uploaded.name);
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, uploaded.name);
    if (std::exchange(uploaded.revision, texture.revision) == texture.revision)
        return;

    // Pictures are often drawn much smaller than they are; the sheet's distance fields need no mipmaps for that.
    const bool mipmapped = unit == PictureUnit;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.size.x, texture.size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels.data());
    if (mipmapped)
        glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

} // namespace Tavrin::Hosts
