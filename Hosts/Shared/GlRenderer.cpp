#include "Hosts/Shared/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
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

constexpr std::uint8_t FullAlpha = 255;
// The copy of the kept picture stands in for this many quads at least.
constexpr std::size_t LeastKept = 2;

// Only where the boundary falls depends on this; the pixels are the same wherever it falls.
bool CoversFrame(const DrawList::Quad& quad, Engine::Vec2i size) {
    return DrawList::BoundsOf(quad).Holds({{0, 0}, Engine::Vec2(size)});
}

// How many quads end with the last one that covers the frame with a translucent colour, a see-through screen's veil;
// none when there is no such quad.
std::size_t ThroughLastVeil(const DrawList& list, Engine::Vec2i size) {
    const auto& quads = list.Quads();
    for (std::size_t quad = quads.size(); quad-- > 0;) {
        if (quads[quad][0].color.a < FullAlpha && CoversFrame(quads[quad], size))
            return quad + 1;
    }
    return 0;
}

// A quad over the whole frame that reads the kept picture texel for texel: its pixel centres fall on the texels'.
DrawList::Quad WholeFrame(Engine::Vec2i size) {
    const Engine::Vec2 end{static_cast<float>(size.x), static_cast<float>(size.y)};
    const Engine::Pixel white{FullAlpha, FullAlpha, FullAlpha, FullAlpha};
    return {{{{0, 0}, {0, 0}, white, DrawList::FromPicture},
             {{end.x, 0}, {1, 0}, white, DrawList::FromPicture},
             {end, {1, 1}, white, DrawList::FromPicture},
             {{0, end.y}, {0, 1}, white, DrawList::FromPicture}}};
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

GlRenderer::~GlRenderer() {
    DropKept();
}

void GlRenderer::Render(const DrawList& list, const Engine::Rect& viewport) {
    // The copy holds the pixels where they were: a driver may rasterise the same quads a little differently elsewhere.
    const std::size_t throughVeil = ThroughLastVeil(list, viewport.Size());
    if (throughVeil == 0 || keptViewport != viewport)
        DropKept();
    if (throughVeil == 0) {
        before.quads.clear();
        lastBeneath = Beneath::None;
        DrawWhole(list, viewport);
        return;
    }
    // As much of what lies beneath the veil as held still since the frame before: a part that moves every frame is
    // never kept, since keeping it would only add a copy. Any place will do to cut the list, as the quads after it are
    // blended over the same pixels either way.
    const std::size_t beneath = std::min(throughVeil, Remember(list, throughVeil, viewport));
    if (beneath < keptCount)
        keptCount = 0;
    if (beneath < LeastKept) {
        lastBeneath = Beneath::Drawn;
        DrawWhole(list, viewport);
    } else if (beneath == keptCount) {
        lastBeneath = Beneath::FromKept;
        DrawFromKept(list, beneath, viewport);
    } else {
        DrawAndKeep(list, beneath, viewport);
        lastBeneath = keptCount == beneath ? Beneath::Kept : Beneath::Drawn;
    }
}

void GlRenderer::DrawWhole(const DrawList& list, const Engine::Rect& viewport) {
    Prepare(list, viewport);
    DrawRange(list, 0, list.Quads().size(), 0);
}

// Copies the window as it is once the first `count` quads are drawn, and draws the rest over it.
void GlRenderer::DrawAndKeep(const DrawList& list, std::size_t count, const Engine::Rect& viewport) {
    Prepare(list, viewport);
    DrawRange(list, 0, count, 0);
    keptCount = Keep(viewport) ? count : 0;
    DrawRange(list, count, list.Quads().size(), count);
}

void GlRenderer::Prepare(const DrawList& list, const Engine::Rect& viewport) {
    ClearViewport(viewport, list.ClearColor());
    glUniform2f(screenSizeUniform, viewport.Size().x, viewport.Size().y);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Quads().size() * sizeof(DrawList::Quad)),
                 list.Quads().data(), GL_STREAM_DRAW);
    Bind(list.Sheet(), SheetUnit);
}

// The picture replaces what it holds with no blending, so that its bytes land as they are.
void GlRenderer::DrawFromKept(const DrawList& list, std::size_t count, const Engine::Rect& viewport) {
    const Engine::Vec2i size = viewport.Size();
    const auto& quads = list.Quads();
    const DrawList::Quad picture = WholeFrame(size);
    ClearViewport(viewport, list.ClearColor());
    glUniform2f(screenSizeUniform, static_cast<GLfloat>(size.x), static_cast<GLfloat>(size.y));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>((1 + quads.size() - count) * sizeof(DrawList::Quad)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof picture, &picture);
    glBufferSubData(GL_ARRAY_BUFFER, sizeof picture,
                    static_cast<GLsizeiptr>((quads.size() - count) * sizeof(DrawList::Quad)), quads.data() + count);
    Bind(list.Sheet(), SheetUnit);
    glActiveTexture(PictureUnit);
    glBindTexture(GL_TEXTURE_2D, keptPicture);
    PointAttributesAt(0);
    glDisable(GL_BLEND);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    glEnable(GL_BLEND);
    DrawRange(list, count, quads.size(), 1);
}

void GlRenderer::DropKept() {
    if (keptPicture != 0)
        glDeleteTextures(1, &keptPicture);
    keptPicture = 0;
    keptViewport = {};
    keptCount = 0;
}

void GlRenderer::DrawRange(const DrawList& list, std::size_t first, std::size_t end, std::size_t bufferFirst) {
    for (const DrawList::Batch& batch : list.Batches()) {
        const std::size_t from = std::max(first, batch.firstQuad);
        const std::size_t to = std::min(end, batch.firstQuad + batch.quadCount);
        if (from >= to)
            continue;
        Bind(batch.picture ? *batch.picture : list.Sheet(), PictureUnit);
        PointAttributesAt(from - first + bufferFirst);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((to - from) * 6), GL_UNSIGNED_SHORT, nullptr);
    }
}

void GlRenderer::FindUses(const DrawList& list, std::size_t end, std::vector<Use>& into) {
    into.clear();
    for (const DrawList::Batch& batch : list.Batches()) {
        if (batch.firstQuad < end && batch.quadCount > 0)
            into.push_back({batch.firstQuad, batch.picture, batch.picture ? batch.picture->revision : 0});
    }
}

// Returns how many of the first quads are drawn as they were on the frame before: the same bytes, reading the same
// revision of the same textures, on a frame in the same place and of the same clear colour. Remembers the first `end`
// of this frame.
std::size_t GlRenderer::Remember(const DrawList& list, std::size_t end, const Engine::Rect& viewport) {
    const auto& quads = list.Quads();
    std::size_t steady = 0;
    if (before.viewport == viewport && before.clearColor == list.ClearColor() &&
        before.sheetRevision == list.Sheet().revision && before.sheet == &list.Sheet()) {
        const std::size_t common = std::min(end, before.quads.size());
        // Byte for byte on purpose: the same bytes draw the same pixels, and a vertex holds no padding.
        static_assert(sizeof(DrawList::Vertex) == sizeof(Engine::Vec2) * 2 + sizeof(Engine::Pixel) + sizeof(float));
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        while (steady < common && std::memcmp(&quads[steady], &before.quads[steady], sizeof(DrawList::Quad)) == 0)
            ++steady;
    }
    FindUses(list, end, uses);
    const auto [now, then] = std::mismatch(uses.begin(), uses.end(), before.uses.begin(), before.uses.end());
    if (now != uses.end())
        steady = std::min(steady, now->firstQuad);
    if (then != before.uses.end())
        steady = std::min(steady, then->firstQuad);

    if (steady < end || before.quads.size() != end) {
        before.quads.assign(quads.begin(), quads.begin() + static_cast<std::ptrdiff_t>(end));
        before.uses.swap(uses);
    }
    before.viewport = viewport;
    before.clearColor = list.ClearColor();
    before.sheet = &list.Sheet();
    before.sheetRevision = list.Sheet().revision;
    return steady;
}

// The window's own bytes are copied, rather than the quads drawn again into a picture of their own: a driver may
// rasterise a picture and a window a little differently. The copy has no alpha, as the window keeps none.
// False when the window cannot be copied byte for byte.
bool GlRenderer::Keep(const Engine::Rect& viewport) {
    if (!cannotKeep) {
        GLint sampleBuffers = 0;
        glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
        cannotKeep = sampleBuffers != 0;
    }
    if (cannotKeep)
        return false;
    if (keptPicture == 0) {
        glGenTextures(1, &keptPicture);
        glActiveTexture(PictureUnit);
        glBindTexture(GL_TEXTURE_2D, keptPicture);
        for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
            glTexParameteri(GL_TEXTURE_2D, filter, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glActiveTexture(PictureUnit);
    glBindTexture(GL_TEXTURE_2D, keptPicture);
    const Engine::Vec2i size = viewport.Size();
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, static_cast<GLint>(viewport.min.x), static_cast<GLint>(viewport.min.y),
                     size.x, size.y, 0);
    keptViewport = viewport;
    return true;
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
