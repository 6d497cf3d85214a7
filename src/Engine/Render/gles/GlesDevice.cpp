#include "Engine/Render/gles/GlesDevice.h"

#include <GLES3/gl3.h>
#include <malloc.h>

// GL takes buffer offsets as pointers.
// NOLINTBEGIN(performance-no-int-to-ptr)

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Render/HiddenQuads.h"

namespace Kivra {

namespace {

constexpr size_t kUploadBandBytes = 256 * 1024;
// Pixels per world unit under which mipmaps are sampled at one level.
constexpr float kOneLevelBelow = 0.6f;

constexpr const char* kVertexShader = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_data;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_data;
out vec2 v_world;
void main() {
  v_uv = a_uv;
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  v_data = a_data;
  v_world = a_position;
  gl_Position = u_viewProj * vec4(a_position, 0.0, 1.0);
}
)";

// One source, specialised by defines: DISTANCE for glyph atlases, then one
// of GREY, TRANSITION, BLUR, GAUSS; SOFT_MASK under a soft mask, ALPHA_CUT
// for stencil writes. What a draw does not need is left out rather than
// branched over: a software rasteriser pays for such a branch at every pixel.
constexpr const char* kFragmentShader = R"(
precision highp float;
uniform sampler2D u_tex;
uniform sampler2D u_map;
uniform sampler2D u_mask;
uniform vec4 u_params;
uniform vec4 u_clip;
uniform vec3 u_maskX;
uniform vec3 u_maskY;
uniform vec4 u_maskUv;
uniform float u_alphaCut;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_data;
in vec2 v_world;
out vec4 o_color;

vec4 Base(vec2 uv) {
#ifdef DISTANCE
  float d = texture(u_tex, uv).r;
  // Half a pixel of ramp at whatever scale the glyph is drawn.
  float w = max(fwidth(d) * 0.5, 0.5 / 255.0) + v_data.g;
  return vec4(smoothstep(v_data.r - w, v_data.r + w, d));
#else
  return texture(u_tex, uv);
#endif
}

#ifdef GAUSS
// Nine taps of a Gaussian (sigma about two taps) along one axis.
const float kWeights[5] = float[5](0.2270270270, 0.1945945946, 0.1216216216, 0.0540540541, 0.0162162162);
vec4 Gauss() {
  vec2 step = u_params.yz * u_params.x / vec2(textureSize(u_tex, 0));
  vec4 c = Base(v_uv) * kWeights[0];
  for (int i = 1; i < 5; ++i) {
    c += Base(v_uv + step * float(i)) * kWeights[i];
    c += Base(v_uv - step * float(i)) * kWeights[i];
  }
  return c;
}
#endif

void main() {
#ifdef GAUSS
  vec4 c = Gauss();
#elif defined(BLUR)
  vec4 c = vec4(0.0);
  for (int i = 0; i < 9; ++i) c += Base(clamp(v_uv + u_params.xy * (float(i) / 8.0 - 0.5), u_clip.xy, u_clip.zw));
  c /= 9.0;
#else
  vec4 c = Base(v_uv);
#endif
  c *= v_color;
#ifdef GREY
  float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  c.rgb = mix(c.rgb, vec3(l), u_params.x);
#endif
#ifdef TRANSITION
  float keep;
  if (u_params.w > 1.5) {
    float p = u_params.w > 2.5 ? v_data.z : texture(u_map, v_data.zw).r;
    keep = smoothstep(u_params.x - u_params.y, u_params.x + u_params.y, p);
    // Light added along the edge, where the picture itself has coverage
    // (a faint tint still shows it), faded with the graphic.
    float edge = 1.0 - smoothstep(0.0, max(u_params.y, 0.002) * 1.5, abs(p - u_params.x));
    float lit = edge * u_params.z * smoothstep(0.0, 0.05, c.a / max(v_color.a, 0.001));
    c *= keep;
    c.rgb += vec3(lit) * v_color.a;
    keep = 1.0;
  } else if (u_params.w > 0.5) {
    keep = smoothstep(u_params.x - u_params.y, u_params.x + u_params.y, texture(u_map, v_uv).r);
  } else {
    vec2 p = (v_uv - 0.5) * vec2(u_params.z, 1.0);
    keep = smoothstep(u_params.x - u_params.y, u_params.x + u_params.y, length(p));
  }
  c *= keep;
#endif
#ifdef SOFT_MASK
  vec3 w = vec3(v_world, 1.0);
  vec2 l = vec2(dot(u_maskX, w), dot(u_maskY, w));
  float inside = step(0.0, l.x) * step(l.x, 1.0) * step(0.0, l.y) * step(l.y, 1.0);
  c *= texture(u_mask, u_maskUv.xy + l * u_maskUv.zw).a * inside;
#endif
#ifdef ALPHA_CUT
  if (c.a < u_alphaCut) discard;
#endif
  o_color = c;
}
)";

struct Program {
  GLuint id = 0;
  bool failed = false;
  GLint viewProj = -1, params = -1, clip = -1, maskX = -1, maskY = -1, maskUv = -1, alphaCut = -1;
};

GLuint Compile(GLenum type, const std::string& source, std::string* log) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    *log = buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

void Unpremultiply(std::vector<uint8_t>& px) {
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    const unsigned a = px[i + 3];
    if (a == 0 || a == 255) continue;
    for (int k = 0; k < 3; ++k) px[i + k] = uint8_t(std::min(255u, (px[i + k] * 255u + a / 2) / a));
  }
}

class GlesDevice final : public RenderDevice {
 public:
  explicit GlesDevice(const GlesOptions& options) : options_(options) {}
  ~GlesDevice() override;

  bool Init(std::string* error);
  const char* name() const override { return "gles"; }
  void Execute(const DrawList& list, FrameStats& stats) override;
  bool CanReadPixels() const override { return true; }
  bool TakesMipLevels() const override { return true; }
  std::optional<Image> ReadPixels(RenderTarget* target, std::string* error) override;

 protected:
  void Release(const detail::GpuSlot& slot) override {
    if (slot.texture) deadTextures_.push_back(slot.texture);
    if (slot.framebuffer) deadFramebuffers_.push_back(slot.framebuffer);
    if (slot.depthStencil) deadRenderbuffers_.push_back(slot.depthStencil);
  }

 private:
  // What a program is specialised for.
  enum class Use : uint8_t { Draw, SoftMasked, StencilWrite };
  Program& ProgramFor(bool distance, Material::Kind kind, Use use);
  void Bind(Texture* texture, int unit, FrameStats& stats);
  void Upload(Texture& t, FrameStats& stats);
  void EnsureTarget(Texture& t);
  void EnsureScreen(int w, int h);
  void FreeDead();
  void Run(const DrawList& list, FrameStats& stats, bool toOwnScreen);

  GlesOptions options_;
  static constexpr size_t kKinds = size_t(Material::Kind::SeparableBlur) + 1;
  static constexpr size_t kUses = 3;
  std::array<Program, 2 * kKinds * kUses> programs_{};
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  Own<Texture> white_;
  GLuint screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
  int screenW_ = 0, screenH_ = 0;
  std::vector<GLuint> deadTextures_, deadFramebuffers_, deadRenderbuffers_;
  const DrawList* last_ = nullptr;
  std::vector<uint8_t> scratch_;
  std::vector<HiddenQuads::Pass> passes_;
  HiddenQuads hidden_;
  // Mipmapped pictures sample the nearest level alone (bilinear within it)
  // while a pass draws its world small; see Run.
  GLuint oneLevelSamplers_[2] = {};  // clamped, repeating
  bool oneLevel_ = false;
  bool freedMemory_ = false;  // pixels or textures since the last frame
};

GlesDevice::~GlesDevice() {
  for (auto& p : programs_)
    if (p.id) glDeleteProgram(p.id);
  if (white_) RenderDevice::ReleaseEverywhere(white_->gpu());
  FreeDead();
  if (screenFbo_) glDeleteFramebuffers(1, &screenFbo_);
  if (screenColor_) glDeleteTextures(1, &screenColor_);
  if (screenDepth_) glDeleteRenderbuffers(1, &screenDepth_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (oneLevelSamplers_[0]) glDeleteSamplers(2, oneLevelSamplers_);
}

bool GlesDevice::Init(std::string* error) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0;
  if (version && std::string_view(version).starts_with("OpenGL ES ")) major = version[10] - '0';
  if (major < 3) {
    if (error) *error = std::string("OpenGL ES 3 is not available (found ") + (version ? version : "no context") + ")";
    return false;
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, data)));
  glBindVertexArray(0);
  glGenSamplers(2, oneLevelSamplers_);
  for (int i = 0; i < 2; ++i) {
    glSamplerParameteri(oneLevelSamplers_[i], GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(oneLevelSamplers_[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = i ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(oneLevelSamplers_[i], GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(oneLevelSamplers_[i], GL_TEXTURE_WRAP_T, wrap);
  }
  Image white(1, 1, Color::White());
  white_ = Texture::Create(std::move(white), {.mipmaps = false}, "white");
  return true;
}

Program& GlesDevice::ProgramFor(bool distance, Material::Kind kind, Use use) {
  Program& p = programs_[(size_t(use) * 2 + size_t(distance)) * kKinds + size_t(kind)];
  if (p.id || p.failed) return p;
  std::string defines = "#version 300 es\n";
  if (use == Use::SoftMasked) defines += "#define SOFT_MASK\n";
  if (use == Use::StencilWrite) defines += "#define ALPHA_CUT\n";
  if (distance) defines += "#define DISTANCE\n";
  if (kind == Material::Kind::Grey) defines += "#define GREY\n";
  if (kind == Material::Kind::Transition) defines += "#define TRANSITION\n";
  if (kind == Material::Kind::MotionBlur) defines += "#define BLUR\n";
  if (kind == Material::Kind::SeparableBlur) defines += "#define GAUSS\n";
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, &log);
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, defines + kFragmentShader, &log) : 0;
  if (!vs || !fs) {
    Log::Errorf("gles: shader does not compile: {}", log);
    p.failed = true;
    return p;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(p.id, sizeof buf, nullptr, buf);
    Log::Errorf("gles: shader does not link: {}", buf);
    glDeleteProgram(p.id);
    p.id = 0;
    p.failed = true;
    return p;
  }
  glUseProgram(p.id);
  glUniform1i(glGetUniformLocation(p.id, "u_tex"), 0);
  glUniform1i(glGetUniformLocation(p.id, "u_map"), 1);
  glUniform1i(glGetUniformLocation(p.id, "u_mask"), 2);
  p.viewProj = glGetUniformLocation(p.id, "u_viewProj");
  p.params = glGetUniformLocation(p.id, "u_params");
  p.clip = glGetUniformLocation(p.id, "u_clip");
  p.maskX = glGetUniformLocation(p.id, "u_maskX");
  p.maskY = glGetUniformLocation(p.id, "u_maskY");
  p.maskUv = glGetUniformLocation(p.id, "u_maskUv");
  p.alphaCut = glGetUniformLocation(p.id, "u_alphaCut");
  return p;
}

void GlesDevice::Upload(Texture& t, FrameStats& stats) {
  detail::GpuSlot& slot = t.gpu();
  const bool fresh = slot.device != serial() || slot.texture == 0;
  if (fresh) {
    slot = {};
    slot.device = serial();
    glGenTextures(1, &slot.texture);
  } else if (slot.version == t.version()) {
    return;
  }
  glBindTexture(GL_TEXTURE_2D, slot.texture);
  const bool distance = t.format() == TextureFormat::Distance8;
  const GLenum internal = distance ? GL_R8 : GL_RGBA8;
  const GLenum format = distance ? GL_RED : GL_RGBA;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up a band at a time, premultiplied in a scratch of a band's
  // size: a whole atlas in one copy would keep its size here for good.
  auto send = [&](int x, int y, int w, int h) {
    const size_t bpp = size_t(t.bytesPerPixel()), rowBytes = size_t(w) * bpp;
    const int band = std::max(1, int(kUploadBandBytes / rowBytes));
    const auto& px = t.pixels();
    OpacityMap* opacity = distance ? nullptr : &t.EnsureOpacity();
    if (opacity) opacity->BeginRegion({x, y, w, h});
    for (int top = y; top < y + h; top += band) {
      const int rows = std::min(band, y + h - top);
      scratch_.resize(rowBytes * size_t(rows));
      for (int row = 0; row < rows; ++row) {
        const uint8_t* from = &px[(size_t(top + row) * size_t(t.width()) + size_t(x)) * bpp];
        uint8_t* to = &scratch_[size_t(row) * rowBytes];
        if (distance) {
          std::memcpy(to, from, rowBytes);
          continue;
        }
        for (int i = 0; i < w; ++i) {
          uint32_t p;
          std::memcpy(&p, from + size_t(i) * 4, 4);
          if ((p >> 24) != 255) opacity->NotOpaque(x + i, top + row);
          p = PremultipliedRgba(p);
          std::memcpy(to + size_t(i) * 4, &p, 4);
        }
      }
      glTexSubImage2D(GL_TEXTURE_2D, 0, x, top, w, rows, format, GL_UNSIGNED_BYTE, scratch_.data());
    }
  };
  const bool hasPixels = !t.pixels().empty();
  const bool mip = t.options().mipmaps && !distance;
  bool levelsSent = false;
  auto dirty = t.dirty();
  if (!fresh && slot.version != 0 && dirty && hasPixels) {
    send(dirty->x, dirty->y, dirty->width, dirty->height);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), t.width(), t.height(), 0, format, GL_UNSIGNED_BYTE, nullptr);
    if (!distance) t.EnsureOpacity().Reset(hasPixels ? t.width() : 0, hasPixels ? t.height() : 0);
    if (hasPixels) send(0, 0, t.width(), t.height());
    // The smaller levels made with the pixels: the same bytes as the
    // driver's, without its mipmap pass.
    if (mip && hasPixels && !t.mipLevels().empty()) {
      const uint8_t* level = t.mipLevels().data();
      for (int i = 1, w = t.width(), h = t.height(); w > 1 || h > 1; ++i) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level);
        level += size_t(w) * size_t(h) * 4;
      }
      levelsSent = true;
    }
  }
  // The driver holds its copy now: the pixels go before any mipmaps the
  // driver makes, which take about as much again for a moment.
  const bool hadPixels = !t.pixels().empty();
  t.MarkUploaded(options_.dropPixelsAfterUpload);
  freedMemory_ = freedMemory_ || (hadPixels && t.pixels().empty());
  if (mip && !levelsSent) glGenerateMipmap(GL_TEXTURE_2D);
  const GLint mag = t.options().nearest ? GL_NEAREST : GL_LINEAR;
  const GLint min = t.options().nearest ? GL_NEAREST : (mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  const GLint wrap = t.options().repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  ++stats.textureUploads;
}

void GlesDevice::EnsureTarget(Texture& t) {
  detail::GpuSlot& slot = t.gpu();
  if (slot.device == serial() && slot.framebuffer) return;
  slot = {};
  slot.device = serial();
  glGenTextures(1, &slot.texture);
  glBindTexture(GL_TEXTURE_2D, slot.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  const GLint filter = t.options().nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  const GLint wrap = t.options().repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glGenRenderbuffers(1, &slot.depthStencil);
  glBindRenderbuffer(GL_RENDERBUFFER, slot.depthStencil);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width(), t.height());
  glGenFramebuffers(1, &slot.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, slot.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, slot.depthStencil);
  slot.version = t.version();
}

void GlesDevice::EnsureScreen(int w, int h) {
  if (screenFbo_ && w == screenW_ && h == screenH_) return;
  if (!screenFbo_) {
    glGenFramebuffers(1, &screenFbo_);
    glGenTextures(1, &screenColor_);
    glGenRenderbuffers(1, &screenDepth_);
  }
  screenW_ = w;
  screenH_ = h;
  glBindTexture(GL_TEXTURE_2D, screenColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screenColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
}

void GlesDevice::Bind(Texture* texture, int unit, FrameStats& stats) {
  Texture* t = texture ? texture : white_.Get();
  glActiveTexture(GLenum(GL_TEXTURE0 + unit));
  if (t->isRenderTarget()) {
    EnsureTarget(*t);
  } else {
    Upload(*t, stats);
  }
  glBindTexture(GL_TEXTURE_2D, t->gpu().texture);
  const bool mipmapped =
      !t->isRenderTarget() && t->options().mipmaps && !t->options().nearest && t->format() == TextureFormat::Rgba8;
  glBindSampler(GLuint(unit), oneLevel_ && mipmapped ? oneLevelSamplers_[t->options().repeat ? 1 : 0] : 0);
}

void GlesDevice::FreeDead() {
  freedMemory_ = freedMemory_ || !deadTextures_.empty();
  if (!deadTextures_.empty()) glDeleteTextures(GLsizei(deadTextures_.size()), deadTextures_.data());
  if (!deadFramebuffers_.empty()) glDeleteFramebuffers(GLsizei(deadFramebuffers_.size()), deadFramebuffers_.data());
  if (!deadRenderbuffers_.empty()) glDeleteRenderbuffers(GLsizei(deadRenderbuffers_.size()), deadRenderbuffers_.data());
  deadTextures_.clear();
  deadFramebuffers_.clear();
  deadRenderbuffers_.clear();
}

void GlesDevice::Execute(const DrawList& list, FrameStats& stats) {
  // The screen is read as the last list that drew to it left it.
  const auto& passes = list.passes();
  if (passes.empty() || std::any_of(passes.begin(), passes.end(), [](const DrawList::Pass& p) { return !p.target; }))
    last_ = &list;
  Run(list, stats, options_.offscreen);
  // Freed pictures are megabytes each, and a software driver keeps its
  // textures in our heap too: what they leave free goes back to the system,
  // where the allocator would keep it resident for good.
  if (std::exchange(freedMemory_, false)) malloc_trim(0);
}

void GlesDevice::Run(const DrawList& list, FrameStats& stats, bool toOwnScreen) {
  stats = {};
  FreeDead();
  const RenderSurface& surface = list.surface();
  if (toOwnScreen) EnsureScreen(std::max(surface.width, 1), std::max(surface.height, 1));

  // Each pass's camera and pixels, for the draws and for leaving out what is hidden.
  passes_.clear();
  for (const auto& pass : list.passes()) {
    HiddenQuads::Pass& how = passes_.emplace_back();
    how.flipped = static_cast<bool>(pass.target);
    if (how.flipped) {
      const Texture& t = *pass.target->texture();
      how.viewport = {0, 0, t.width(), t.height()};
      // A target is drawn upside down so that its row 0 is the top, like a picture's.
      how.viewProjection = glm::scale(Mat4(1.0f), Vec3(1, -1, 1)) * pass.viewProjection;
    } else {
      how.viewport = surface.viewport;
      how.viewProjection = pass.viewProjection;
    }
    // Drawn this small, a picture's nearest mip level alone is all but the
    // blend of two that trilinear filtering samples, at about half the cost
    // to a software rasteriser. At full size the pictures stay as they were.
    const Mat4& m = how.viewProjection;
    const float pixelsPerUnit =
        0.5f * std::min(std::abs(m[0][0]) * float(how.viewport.width), std::abs(m[1][1]) * float(how.viewport.height));
    how.oneLevel = pixelsPerUnit < kOneLevelBelow;
  }
  hidden_.Cut(list, passes_);
  const auto& vertices = hidden_.vertices();
  const auto& indices = hidden_.indices();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STREAM_DRAW);
  stats.vertices = int(list.vertices().size());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);

  bool screenCleared = false;
  size_t command = 0;
  for (size_t passIndex = 0; passIndex < list.passes().size(); ++passIndex) {
    const auto& pass = list.passes()[passIndex];
    const HiddenQuads::Pass& how = passes_[passIndex];
    ++stats.passes;
    const bool toTarget = static_cast<bool>(pass.target);
    if (toTarget) ++stats.targetPasses;
    const IntRect vp = how.viewport;
    if (toTarget) {
      Texture& t = *pass.target->texture();
      EnsureTarget(t);
      glBindFramebuffer(GL_FRAMEBUFFER, t.gpu().framebuffer);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, toOwnScreen ? screenFbo_ : 0);
    }
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glDisable(GL_SCISSOR_TEST);
    if (!toTarget && !screenCleared) {
      // Letterbox bars, once: a later pass to the screen draws over the earlier.
      screenCleared = true;
      glClearColor(0, 0, 0, 1);
      glClearStencil(0);
      glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    if (pass.clear) {
      const Color& c = *pass.clear;
      glEnable(GL_SCISSOR_TEST);
      glScissor(vp.x, vp.y, vp.width, vp.height);
      glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (toTarget) {
      glClearStencil(0);
      glClear(GL_STENCIL_BUFFER_BIT);
    }
    const Mat4& viewProj = how.viewProjection;
    oneLevel_ = how.oneLevel;

    for (const auto& c : pass.commands) {
      const HiddenQuads::Range range = hidden_.ranges()[command++];
      if (range.count == 0) continue;
      // Clip.
      if (c.clipped) {
        const IntRect r = ScissorOf(c.clip, vp, toTarget);
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, r.y, r.width, r.height);
      } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.width, vp.height);
      }
      // Blending.
      const bool write = c.kind == DrawList::CommandKind::Draw;
      if (!write || c.blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
      } else {
        glEnable(GL_BLEND);
        if (c.blend == BlendMode::Additive)
          glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        else
          glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
      // Stencil.
      if (write) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (c.stencil == 0) {
          glDisable(GL_STENCIL_TEST);
        } else {
          glEnable(GL_STENCIL_TEST);
          glStencilFunc(GL_EQUAL, c.stencil, 0xff);
          glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        }
      } else {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, c.stencil, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, c.kind == DrawList::CommandKind::StencilPush ? GL_INCR : GL_DECR);
      }
      // Program and textures.
      const bool distance = c.texture && c.texture->format() == TextureFormat::Distance8;
      const Material::Kind kind = write ? c.material.kind : Material::Kind::Default;
      const bool softMasked = write && c.softMask;
      Program& p = ProgramFor(distance, kind, !write ? Use::StencilWrite : softMasked ? Use::SoftMasked : Use::Draw);
      if (!p.id) continue;
      glUseProgram(p.id);
      glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
      glUniform4fv(p.params, 1, &c.material.params[0]);
      if (p.clip >= 0) glUniform4fv(p.clip, 1, &c.material.clip[0]);
      if (!write) glUniform1f(p.alphaCut, std::max(c.alphaCutoff, 1e-4f));
      Bind(c.texture.Get(), 0, stats);
      if (kind == Material::Kind::Transition) Bind(c.material.map.Get(), 1, stats);
      if (softMasked) {
        const auto& m = list.softMask(c.softMask);
        Bind(m.texture.Get(), 2, stats);
        glUniform3fv(p.maskX, 1, &m.toLocalX[0]);
        glUniform3fv(p.maskY, 1, &m.toLocalY[0]);
        glUniform4fv(p.maskUv, 1, &m.uv[0]);
      }
      glActiveTexture(GL_TEXTURE0);
      glDrawElements(GL_TRIANGLES, GLsizei(range.count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(size_t(range.first) * sizeof(uint32_t)));
      ++stats.drawCalls;
      if (write) {
        ++stats.batches;
        stats.triangles += int(range.count / 3);
      } else {
        ++stats.stencilWrites;
      }
    }
  }
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  for (GLuint unit = 0; unit < 3; ++unit) glBindSampler(unit, 0);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::optional<Image> GlesDevice::ReadPixels(RenderTarget* target, std::string* error) {
  IntRect area;
  bool flip = false;
  if (target) {
    Texture& t = *target->texture();
    if (t.gpu().device != serial() || !t.gpu().framebuffer) {
      if (error) *error = "render target was never drawn";
      return std::nullopt;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.gpu().framebuffer);
    area = {0, 0, t.width(), t.height()};
  } else {
    if (!last_) {
      if (error) *error = "no frame was drawn";
      return std::nullopt;
    }
    // A window's back buffer is gone once presented: draw the frame again
    // into a framebuffer of our own.
    if (!options_.offscreen) {
      FrameStats ignored;
      Run(*last_, ignored, true);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
    area = last_->surface().viewport;
    flip = true;
  }
  Image image;
  image.width = area.width;
  image.height = area.height;
  image.pixels.resize(size_t(area.width) * size_t(area.height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (flip) {
    std::vector<uint8_t> row(size_t(area.width) * 4);
    for (int y = 0; y < area.height / 2; ++y) {
      std::memcpy(row.data(), image.Row(y), row.size());
      std::memcpy(image.Row(y), image.Row(area.height - 1 - y), row.size());
      std::memcpy(image.Row(area.height - 1 - y), row.data(), row.size());
    }
  }
  Unpremultiply(image.pixels);
  return image;
}

}  // namespace

std::unique_ptr<RenderDevice> CreateGlesDevice(const GlesOptions& options, std::string* error) {
  auto device = std::make_unique<GlesDevice>(options);
  if (!device->Init(error)) return nullptr;
  return device;
}

}  // namespace Kivra

// NOLINTEND(performance-no-int-to-ptr)
