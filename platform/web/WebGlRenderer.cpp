/*
 * Draws lists of triangles through one shader program, one vertex buffer and one index buffer,
 * both refilled for each list. A WebGL context must be current before the renderer is built and
 * whenever it draws or is destroyed. Each render call advances a frame counter, clears the bars
 * and the picture, draws, then drops textures long out of use; renderOver adds a second list on
 * top under the same frame number. Textures are uploaded when a batch first needs them and kept by
 * id, so later frames only bind them.
 */
#include "platform/web/WebGlRenderer.h"

#include <emscripten/html5.h>

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace platform {
namespace {

// A texture not drawn for this long (a scene that has gone) leaves the GPU.
constexpr std::uint64_t kEvictAfterFrames = 120;

// Design units become clip space here, with the origin at the bottom left. In a design 800 wide
// uScale.x is 2 / 800 = 0.0025, so x = 600 lands at 600 * 0.0025 - 1 = 0.5, three quarters of the
// way across.
constexpr const char* kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uScale;
varying vec2 vUv;
varying vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition * uScale - 1.0, 0.0, 1.0);
})";

// Texture and vertex colour are multiplied, so a white texel leaves the vertex colour as it is.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUv;
varying vec4 vColor;
void main() {
  gl_FragColor = texture2D(uTexture, vUv) * vColor;
})";

// The compiler's verdict is asked for only when the program is first used:
// asking waits for the compiler, which meanwhile works beside the start-up.
GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// These numbers tie the shader's attributes to the vertex pointers set in drawBatches.
enum Attribute : GLuint { kPosition = 0, kUv = 1, kColor = 2 };

}  // namespace

// The handle is kept for the life of the page. A failed creation puts it back to 0, so the next
// call tries again, while a missing index extension is only logged and the context is still used.
bool makeWebGlContextCurrent() {
  static EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  if (context == 0) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // Without an alpha channel the canvas is opaque, and the page behind never shows through.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.majorVersion = 1;
    // Each extension costs its moment at start-up; the one needed is asked
    // for below.
    attrs.enableExtensionsByDefault = EM_FALSE;
    context = emscripten_webgl_create_context("#canvas", &attrs);
    if (context <= 0) {
      eng::log("web: the browser gives no WebGL context (error %d)", static_cast<int>(context));
      context = 0;
      return false;
    }
    // 32-bit indices: a busy frame of particles passes 65536 vertices.
    if (!emscripten_webgl_enable_extension(context, "OES_element_index_uint")) {
      eng::log("web: WebGL without 32-bit indices");
    }
  }
  return emscripten_webgl_make_context_current(context) == EMSCRIPTEN_RESULT_SUCCESS;
}

WebGlRenderer::WebGlRenderer() {
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  // Locations must be bound before linking; bound afterwards they would wait for another link.
  glBindAttribLocation(program_, kPosition, "aPosition");
  glBindAttribLocation(program_, kUv, "aUv");
  glBindAttribLocation(program_, kColor, "aColor");
  glLinkProgram(program_);
  // An attached shader is only marked for deletion and lives on until the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  // Sent now, so that the browser's GPU side compiles while the start-up goes on.
  glFlush();
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  // Untextured batches draw their vertex colour through one white texel.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps; without this line the one-level texture would be
  // incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

WebGlRenderer::~WebGlRenderer() {
  for (auto& [id, entry] : resident_) glDeleteTextures(1, &entry.texture);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteProgram(program_);
}

void WebGlRenderer::setOutput(int surfaceWidth, int surfaceHeight, int x, int y, int width,
                              int height) {
  surfaceW_ = surfaceWidth;
  surfaceH_ = surfaceHeight;
  outX_ = x;
  outY_ = y;
  outW_ = width;
  outH_ = height;
}

void WebGlRenderer::render(const eng::DrawList& list, eng::Size designSize) {
  // Counted before drawing, so that textures used now carry this frame's number when evictUnused
  // compares them.
  ++frame_;
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, surfaceW_, surfaceH_);
  glClearColor(kBarColor.r / 255.0f, kBarColor.g / 255.0f, kBarColor.b / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // glClear ignores the viewport, so the scissor is what keeps the second clear inside the picture
  // and the bars in their own colour.
  glEnable(GL_SCISSOR_TEST);
  glScissor(outX_, outY_, outW_, outH_);
  glClearColor(kClearColor.r / 255.0f, kClearColor.g / 255.0f, kClearColor.b / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  drawBatches(list, designSize);
  evictUnused();
}

void WebGlRenderer::renderOver(const eng::DrawList& list, eng::Size designSize) {
  drawBatches(list, designSize);
}

GLuint WebGlRenderer::textureFor(const eng::Texture* texture) {
  if (!texture) return white_;
  // An unknown id gets a new entry with texture 0, which means not uploaded yet. An id already
  // resident is not uploaded again, so changed pixels under the same id would not show.
  Resident& entry = resident_[texture->id()];
  entry.lastUsedFrame = frame_;
  if (entry.texture != 0) return entry.texture;
  glGenTextures(1, &entry.texture);
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  // The pixels were bled into their transparent edges when decoded.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Its pixels, not its units: a crisp picture has twice as many each way.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->pixelWidth(), texture->pixelHeight(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture->pixels().data());
  // Pictures of any size (no mipmaps), filtered as the desktop filters them.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // WebGL 1 samples textures whose sides are not powers of two only with clamped edges and no
  // mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return entry.texture;
}

void WebGlRenderer::useProgram() {
  // A failed link throws and leaves linked_ false, so each later attempt checks and throws again.
  if (!linked_) {
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      char info[512] = {};
      glGetProgramInfoLog(program_, sizeof info, nullptr, info);
      throw std::runtime_error(std::string("WebGL: the shader program does not link: ") + info);
    }
    scaleUniform_ = glGetUniformLocation(program_, "uScale");
    linked_ = true;
  }
  glUseProgram(program_);
}

void WebGlRenderer::drawBatches(const eng::DrawList& list, eng::Size designSize) {
  // Leaving here on an empty design size also keeps the divisions below from dividing by zero.
  if (list.batches().empty() || designSize.width <= 0 || designSize.height <= 0) return;
  glViewport(outX_, outY_, outW_, outH_);
  useProgram();
  glUniform2f(scaleUniform_, 2 / designSize.width, 2 / designSize.height);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const auto& vertices = list.vertices();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(eng::DrawVertex)),
               vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const auto& indices = list.indices();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(int)),
               indices.data(), GL_STREAM_DRAW);
  constexpr auto stride = static_cast<GLsizei>(sizeof(eng::DrawVertex));
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(eng::DrawVertex, position)));
  glEnableVertexAttribArray(kUv);
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(eng::DrawVertex, uv)));
  glEnableVertexAttribArray(kColor);
  // Normalised: colour bytes 0 to 255 reach the shader as 0.0 to 1.0.
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(eng::DrawVertex, color)));
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_BLEND);
  for (const eng::DrawBatch& batch : list.batches()) {
    // A batch reaching past the index buffer is skipped whole. With 90 indices, 6 from index 84
    // end at 90 and are drawn; 6 from 87 would end at 93 and are not.
    if (batch.indexCount == 0 ||
        static_cast<std::size_t>(batch.firstIndex) + batch.indexCount > indices.size()) {
      continue;
    }
    // The desktop's two modes: "blend" keeps the frame opaque, "add" leaves
    // its alpha alone.
    if (batch.blend == eng::BlendMode::Additive) {
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
      // Alpha has its own factors: source alpha 0.5 over an opaque frame gives 0.5 + 1 * 0.5 = 1.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBindTexture(GL_TEXTURE_2D, textureFor(batch.texture));
    // The last argument is an offset in bytes: firstIndex 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::size_t{batch.firstIndex} * sizeof(int)));
  }
}

// Looks only at every 30th frame. A texture last used in frame 10 is kept at frame 120 (110 frames
// idle) and deleted at 150 (140 idle). If it is drawn again, textureFor uploads it anew.
void WebGlRenderer::evictUnused() {
  if (frame_ % 30 != 0) return;
  for (auto it = resident_.begin(); it != resident_.end();) {
    if (frame_ - it->second.lastUsedFrame > kEvictAfterFrames) {
      glDeleteTextures(1, &it->second.texture);
      it = resident_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
