/*
 * Turns a list of 2D quads into one vertex buffer and a few indexed draw calls. draw() gathers the
 * quads that can be seen, splits them into runs, writes four vertices a quad and then draws run by
 * run, setting blend, clip and texture for each. The runs and the vertices are both built from
 * visible_ in the same order, so a run's first quad also gives its place in the index buffer.
 * init() must have succeeded before draw() is called.
 */
#include "engine/render/gl/overlay_drawer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/render/draw_list_2d.h"

namespace engine::render::gl {
namespace {

// Positions are pixels from the bottom left: x = 400 in a frame 800 wide gives 400 / 800 * 2 - 1 =
// 0, the middle.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform vec2 uOrigin;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = vec4((aPosition + uOrigin) / uScreen * 2.0 - 1.0, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

// One texture a call: a software renderer runs every branch of a shader for every pixel, so
// choosing among several samplers per quad would fetch from all of them.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Clip rectangles are compared only when both quads use one, since an unused rectangle must not
// split a run.
bool sameState(const Quad2D& a, const Quad2D& b) {
  return a.blend == b.blend && a.hasClip == b.hasClip && (!a.hasClip || a.clip == b.clip);
}

void setState(const Quad2D& q, int originY) {
  if (q.blend == BlendMode2D::Additive) {
    // The source is weighted by its alpha and added, while the frame's own alpha is left alone.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  if (!q.hasClip) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // Rounded outwards so that partly covered pixels stay: 10.4 to 20.2 becomes x 10, width 11. The
  // scissor works in frame pixels and knows nothing of uOrigin, so originY is added here as well.
  auto x0 = static_cast<GLint>(std::floor(q.clip.xMin())), y0 = static_cast<GLint>(std::floor(q.clip.yMin())) + originY;
  auto x1 = static_cast<GLint>(std::ceil(q.clip.xMax())), y1 = static_cast<GLint>(std::ceil(q.clip.yMax())) + originY;
  // GL rejects a negative size, so an inverted rectangle becomes an empty one.
  glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

}  // namespace

OverlayDrawer::~OverlayDrawer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vertices_) glDeleteBuffers(1, &vertices_);
  if (indices_) glDeleteBuffers(1, &indices_);
}

bool OverlayDrawer::init(std::string* error) {
  if (!program_.build(kVertexShader, kFragmentShader, error)) return false;
  screen_ = program_.uniform("uScreen");
  origin_ = program_.uniform("uOrigin");
  program_.use();
  glUniform1i(program_.uniform("uTexture"), 0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex2D, color)));
  glBindVertexArray(0);
  return true;
}

void OverlayDrawer::collectVisible(const DrawList2D& list) {
  visible_.clear();
  for (const Quad2D& q : list.quads()) {
    // Tested on the rounded byte, the same value the vertices will carry. The pointers lead into
    // `list`, which must not change until draw() is done.
    if (toByte(q.color.a) > 0) visible_.push_back(&q);
  }
}

// Splits the visible quads where the texture, the blend mode or the clip changes; glyphs of one
// font share their atlas, so a text stays one call.
std::vector<OverlayDrawer::Run> OverlayDrawer::runs() {
  std::vector<Run> out;
  for (size_t i = 0; i < visible_.size(); ++i) {
    // This may upload and bind textures, so it happens before the draw loop binds its own.
    GLuint id = cache_.texture(visible_[i]->texture);
    bool fresh = out.empty() || out.back().texture != id || !sameState(*visible_[out.back().first], *visible_[i]);
    if (fresh) out.push_back(Run{i, 0, id});
    ++out.back().count;
  }
  return out;
}

void OverlayDrawer::buildVertices() {
  scratch_.clear();
  for (const Quad2D* quad : visible_) {
    const Quad2D& q = *quad;
    const core::Rect& r = q.rect;
    // Corners and uvs go round in the same order, starting at x, y, to fit the index pattern 0 1
    // 2, 0 2 3.
    const float corners[4][2] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    const float uvs[4][2] = {{q.uv.x, q.uv.y}, {q.uv.x, q.uv.y + q.uv.height}, {q.uv.x + q.uv.width, q.uv.y + q.uv.height},
                             {q.uv.x + q.uv.width, q.uv.y}};
    for (int i = 0; i < 4; ++i) {
      core::Vector3 p = q.transform.multiplyPoint3x4({corners[i][0], corners[i][1], 0.0f});
      scratch_.push_back(Vertex2D{{p.x, p.y}, {uvs[i][0], uvs[i][1]},
                                  {toByte(q.color.r), toByte(q.color.g), toByte(q.color.b), toByte(q.color.a)}});
    }
  }
}

void OverlayDrawer::draw(const DrawList2D& list, int width, int height, int originY, RenderStats& stats) {
  collectVisible(list);
  if (visible_.empty()) return;
  std::vector<Run> batches = runs();
  buildVertices();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(Vertex2D)), scratch_.data(), GL_STREAM_DRAW);
  // The indices depend only on the quad's number, so the buffer is refilled only to grow: at
  // capacity 100, 101 quads raise it to 200. vao_ is bound here and records the buffer for later
  // draws.
  if (visible_.size() > quadCapacity_) {
    quadCapacity_ = std::max(visible_.size(), quadCapacity_ * 2);
    std::vector<uint32_t> idx;
    for (uint32_t k = 0; k < quadCapacity_; ++k) idx.insert(idx.end(), {4 * k, 4 * k + 1, 4 * k + 2, 4 * k, 4 * k + 2, 4 * k + 3});
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  }
  program_.use();
  glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
  glUniform2f(origin_, 0.0f, static_cast<float>(originY));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glViewport(0, 0, width, height);
  glActiveTexture(GL_TEXTURE0);
  for (const Run& run : batches) {
    setState(*visible_[run.first], originY);
    glBindTexture(GL_TEXTURE_2D, run.texture);
    // A run with first 3 and count 2 draws 12 indices from byte 3 * 6 * 4 = 72.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.first * 6 * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
  stats.quads2D += static_cast<int>(visible_.size());
  // A scissor left on would also cut later clears and blits.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace engine::render::gl
