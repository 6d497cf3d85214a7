/*
 * Draws a frame's list of passes with OpenGL ES 3, either to the window or to a framebuffer of the
 * device's own. Execute and Replay both lead to Run, which works out each pass's camera, has the
 * hidden parts cut away, uploads what remains and then sets blending, stencil, program and
 * textures command by command. With redrawChanges the last comparison decides which rectangles of
 * the kept screen are drawn again. Init must succeed before any of this, and every call,
 * destruction included, needs the GL context current.
 */
#include "Engine/Render/gles/GlesDevice.h"

#include <malloc.h>

// GL takes buffer offsets as pointers.
// NOLINTBEGIN(performance-no-int-to-ptr)

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "Engine/Core/Log.h"
#include "Engine/Render/gles/GlesDevice.Internal.h"

namespace Kivra {
namespace gles {

namespace {
// Rectangles that do not meet give a size of zero, not a negative one: x from 0 to 10 against x
// from 20 to 30 yields x0 = 20, x1 = 10 and width 0. Callers test the size before using it as a
// scissor.
IntRect Intersect(const IntRect& a, const IntRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

// Names are tested before they are deleted, so a device whose Init failed can be destroyed as
// well.
GlesDevice::~GlesDevice() {
  for (auto& p : programs_)
    if (p.id) glDeleteProgram(p.id);
  // The white picture is let go before FreeDead, as Release does no more than queue names and
  // FreeDead is what deletes them.
  if (white_) RenderDevice::ReleaseEverywhere(white_->gpu());
  damage_ = ScreenDamage();  // the last frame's pictures it holds
  FreeDead();
  if (screenFbo_) glDeleteFramebuffers(1, &screenFbo_);
  if (screenColor_) glDeleteTextures(1, &screenColor_);
  if (screenDepth_) glDeleteRenderbuffers(1, &screenDepth_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  // Both were generated in one call, so the first stands for the pair.
  if (oneLevelSamplers_[0]) glDeleteSamplers(2, oneLevelSamplers_);
  for (auto& samplers : levelSamplers_)
    for (GLuint sampler : samplers)
      if (sampler) glDeleteSamplers(1, &sampler);
}

// One tinted vertex is enough to say no, and so is an index beyond the vertices. An empty range
// would count as white, but Run has skipped those by then.
bool GlesDevice::AllWhite(HiddenQuads::Range range) const {
  const auto& vertices = hidden_.vertices();
  const auto& indices = hidden_.indices();
  for (uint32_t i = range.first; i < range.first + range.count; ++i)
    if (indices[i] >= vertices.size() || vertices[indices[i]].color != 0xffffffffu) return false;
  return true;
}

// Makes the sampler on first use and keeps it until the device goes. Equal minimum and maximum LOD
// pin sampling to the one level, whatever the size on screen. The wrap mode is part of the key
// because a bound sampler overrides the texture's own parameters.
GLuint GlesDevice::LevelSampler(bool repeat, int level) {
  GLuint& sampler = levelSamplers_[repeat ? 1 : 0][std::clamp(level, 0, kFixedLevels - 1)];
  if (sampler) return sampler;
  glGenSamplers(1, &sampler);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
  glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, float(level));
  glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, float(level));
  return sampler;
}

// Leaves its answer in runs_. Empty means that the command is drawn in one piece with the sampler
// Bind chose.
void GlesDevice::LevelRuns(const DrawList::Command& c, const HiddenQuads::Pass& how, HiddenQuads::Range range) {
  runs_.clear();
  const Texture* t = c.texture.Get();
  const Mat4& m = how.viewProjection;
  // The matrix has to leave w at 1, for one map to pixels to hold over the whole picture; with
  // perspective the level could change within a triangle.
  if (!how.oneLevel || !t || t->isRenderTarget() || t->format() != TextureFormat::Rgba8 || !t->options().mipmaps ||
      t->options().nearest || m[0][3] != 0 || m[1][3] != 0 || m[3][3] != 1)
    return;
  // Materials that move or clamp the coordinates they sample keep the driver's choice.
  if (c.material.kind != Material::Kind::Default && c.material.kind != Material::Kind::Grey) return;
  // Clip space runs from -1 to 1, so half the viewport scales it and the same half moves it. At
  // 800 pixels wide, -1 goes to -400 + 400 = 0 and 1 goes to 800.
  const Vec2 half(float(how.viewport.width) * 0.5f, float(how.viewport.height) * 0.5f);
  const Mat4 toPixels = glm::translate(Mat4(1.0f), Vec3(half, 0)) * glm::scale(Mat4(1.0f), Vec3(half, 1)) * m;
  // Counts the halvings down to one pixel: a 1024x512 picture has level 10 as its last. The cap
  // below keeps levels within the samplers there is room for.
  int lastLevel = 0;
  for (int size = std::max(t->width(), t->height()); size > 1; size /= 2) ++lastLevel;
  const auto indices = std::span(hidden_.indices()).subspan(range.first, range.count);
  FindMipRuns(hidden_.vertices(), indices, toPixels, Vec2(float(t->width()), float(t->height())),
              std::min(lastLevel, kFixedLevels - 1), runs_);
  // Past the limit the split is dropped altogether, not shortened, since the runs must cover the
  // command between them.
  if (runs_.size() > kMostLevelRuns) runs_.clear();
}

bool GlesDevice::Init(std::string* error) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0;
  // The prefix is ten characters long, so version[10] is the major digit: "OpenGL ES 3.2" gives 3.
  // Any other wording leaves 0 and is refused.
  if (version && std::string_view(version).starts_with("OpenGL ES ")) major = version[10] - '0';
  if (major < 3) {
    if (error) *error = std::string("OpenGL ES 3 is not available (found ") + (version ? version : "no context") + ")";
    return false;
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  // The vertex array remembers the index buffer and, for each attribute, the buffer bound when its
  // pointer was set. Run can therefore refill both buffers each frame without describing the
  // layout again, as long as the names stay.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  // Normalised bytes: 255 reaches the shader as 1.0, which is what lets UNTINTED leave out the
  // multiplication.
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
  // Stands in where a command has no picture: white times the vertex colour is the vertex colour.
  Image white(1, 1, Color::White());
  white_ = Texture::Create(std::move(white), {.mipmaps = false}, "white");
  return true;
}

// Keeps the names across a change of size and gives them new storage. That storage starts with
// undefined contents, so the comparison must forget the frame it took to be there.
void GlesDevice::EnsureScreen(int w, int h) {
  if (screenFbo_ && w == screenW_ && h == screenH_) return;
  damage_.Forget();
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

// The list is remembered by pointer for ReadPixels, so it has to stay alive and unchanged for as
// long as pixels may be read.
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

void GlesDevice::Replay(const DrawList& list, FrameStats& stats) { Run(list, stats, options_.offscreen, true); }

void GlesDevice::Run(const DrawList& list, FrameStats& stats, bool toOwnScreen, bool again) {
  // Release may have queued names since the last frame; they are deleted here, before anything new
  // is allocated.
  stats = {};
  FreeDead();
  const RenderSurface& surface = list.surface();
  toOwnScreen = toOwnScreen || options_.redrawChanges;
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
    // Clip space is two units wide, hence the half. With m[0][0] = 0.001 and 1000 pixels across, a
    // unit covers 0.5 * 0.001 * 1000 = 0.5 pixels, which is below 0.6 and takes one level; at
    // 0.002 it covers a whole pixel and does not.
    const float pixelsPerUnit =
        0.5f * std::min(std::abs(m[0][0]) * float(how.viewport.width), std::abs(m[1][1]) * float(how.viewport.height));
    how.oneLevel = pixelsPerUnit < kOneLevelBelow;
  }
  // From here on the cut vertices and indices are drawn, not the list's own, with one range for
  // each command in list order. The cut needs every pass's viewport and camera, so the loop above
  // must be finished.
  hidden_.Cut(list, passes_);
  // A device that keeps its screen redraws only what changed on it.
  // A list drawn only into targets (a camera rendered on demand) leaves the
  // kept screen and its comparison as they were.
  const bool toScreen =
      std::any_of(list.passes().begin(), list.passes().end(), [](const auto& p) { return !p.target; });
  const bool keep = options_.redrawChanges && toScreen;
  if (keep && !again) {
    damage_.Compare(list, hidden_, passes_);
    // The comparison let go of the last frame's pictures: a screen closed in
    // this frame's update frees its textures now, before this frame uploads.
    FreeDead();
  }
  // Covers the surface rather than the viewport, so that the bars around the viewport are cleared
  // too.
  const IntRect all{0, 0, std::max(surface.width, 1), std::max(surface.height, 1)};
  const std::span<const IntRect> screenAreas =
      !keep || damage_.whole() ? std::span<const IntRect>(&all, 1) : std::span<const IntRect>(damage_.rects());
  const auto& vertices = hidden_.vertices();
  const auto& indices = hidden_.indices();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STREAM_DRAW);
  // Counted before the cut, so this is the frame's size as it was given.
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
    // A target is drawn whole; the screen where it changed.
    const std::span<const IntRect> areas = toTarget ? std::span<const IntRect>(&vp, 1) : screenAreas;
    if (toTarget) {
      Texture& t = *pass.target->texture();
      EnsureTarget(t);
      glBindFramebuffer(GL_FRAMEBUFFER, t.gpu().framebuffer);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, toOwnScreen ? screenFbo_ : 0);
    }
    glViewport(vp.x, vp.y, vp.width, vp.height);
    // Clears obey the masks, and a stencil write that ended the previous pass has left colour
    // writing off.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glEnable(GL_SCISSOR_TEST);
    if (!toTarget && !screenCleared) {
      // Letterbox bars, once: a later pass to the screen draws over the earlier.
      screenCleared = true;
      glClearColor(0, 0, 0, 1);
      glClearStencil(0);
      for (const IntRect& a : areas) {
        glScissor(a.x, a.y, a.width, a.height);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      }
    }
    if (pass.clear) {
      const Color& c = *pass.clear;
      // Premultiplied like everything drawn: (1, 0.5, 0) at alpha 0.5 clears to (0.5, 0.25, 0,
      // 0.5).
      glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
      for (const IntRect& a : areas) {
        const IntRect r = Intersect(vp, a);
        if (r.width <= 0 || r.height <= 0) continue;
        glScissor(r.x, r.y, r.width, r.height);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      }
    } else if (toTarget) {
      // A target drawn without a clear keeps its colours, but its stencil still has to start at 0
      // everywhere, so the scissor is lifted for the moment.
      glDisable(GL_SCISSOR_TEST);
      glClearStencil(0);
      glClear(GL_STENCIL_BUFFER_BIT);
      glEnable(GL_SCISSOR_TEST);
    }
    const Mat4& viewProj = how.viewProjection;
    oneLevel_ = how.oneLevel;

    for (const auto& c : pass.commands) {
      // Counted before any `continue`, and across passes, or later commands would take the wrong
      // range.
      const size_t commandIndex = command++;
      const HiddenQuads::Range range = hidden_.ranges()[commandIndex];
      if (range.count == 0) continue;
      const IntRect clip = c.clipped ? ScissorOf(c.clip, vp, toTarget) : vp;
      const bool anywhere = toTarget || !keep || damage_.whole();
      // A command that touches none of the redrawn areas is left out before Bind, which also
      // spares uploading its picture.
      if (!anywhere && std::none_of(areas.begin(), areas.end(), [&](const IntRect& a) {
            const IntRect r = Intersect(clip, a);
            return r.width > 0 && r.height > 0 && damage_.Touches(commandIndex, a);
          }))
        continue;
      // Blending. A picture known opaque throughout, drawn untinted at full
      // alpha, replaces what is below as its blend would: the blend's cost is
      // saved at every pixel. Opaque white vertices save the tint's.
      const bool write = c.kind == DrawList::CommandKind::Draw;
      const bool untinted = write && AllWhite(range);
      const Texture* t = c.texture.Get();
      // The opacity has to describe the pixels GL holds, hence the device and version tests. A
      // picture not yet uploaded fails them and is blended in its first draw, as Bind comes later.
      const bool covers = untinted && c.blend == BlendMode::Alpha && !c.softMask && t && !t->isRenderTarget() &&
                          (c.material.kind == Material::Kind::Default || c.material.kind == Material::Kind::Grey) &&
                          t->gpu().device == serial() && t->gpu().version == t->version() && t->opacity() &&
                          t->opacity()->AllOpaque();
      if (!write || c.blend == BlendMode::Opaque || covers) {
        glDisable(GL_BLEND);
      } else {
        glEnable(GL_BLEND);
        // Colours arrive premultiplied, so the source factor is one. Additive light leaves the
        // alpha below as it was; the normal blend builds it up, 0.5 over 0.5 giving 0.5 + 0.5 *
        // 0.5 = 0.75.
        if (c.blend == BlendMode::Additive)
          glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        else
          glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
      // Stencil.
      if (write) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Level 0 means no mask; any other level draws just where the masks around it have counted
        // up to that number.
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
        // A push at level 0 raises its pixels to 1, and one nested at level 1 raises to 2 only
        // those already at 1. Where quads of one push overlap, the second finds 1 instead of 0 and
        // fails the test, so the pixel is counted once.
        glStencilFunc(GL_EQUAL, c.stencil, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, c.kind == DrawList::CommandKind::StencilPush ? GL_INCR : GL_DECR);
      }
      // Program and textures.
      const bool distance = c.texture && c.texture->format() == TextureFormat::Distance8;
      // A mask's shape comes from its picture's alpha without the material's effect.
      const Material::Kind kind = write ? c.material.kind : Material::Kind::Default;
      const bool softMasked = write && c.softMask;
      Program& p = ProgramFor(distance, kind,
                              !write       ? Use::StencilWrite
                              : softMasked ? Use::SoftMasked
                                           : Use::Draw,
                              untinted);
      if (!p.id) continue;
      glUseProgram(p.id);
      glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
      glUniform4fv(p.params, 1, &c.material.params[0]);
      if (p.clip >= 0) glUniform4fv(p.clip, 1, &c.material.clip[0]);
      // The shader discards alpha below the cut. At a cut of 0 a fully transparent pixel would
      // pass and mark the stencil, so the cut is kept just above it.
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
      // Bind leaves its own unit active, which may be 1 or 2.
      glActiveTexture(GL_TEXTURE0);
      if (write) LevelRuns(c, how, range);
      const bool repeat = c.texture && c.texture->options().repeat;
      for (const IntRect& a : areas) {
        if (!anywhere && !damage_.Touches(commandIndex, a)) continue;
        const IntRect r = Intersect(clip, a);
        if (r.width <= 0 || r.height <= 0) continue;
        glScissor(r.x, r.y, r.width, r.height);
        if (runs_.empty()) {
          // The offset is in bytes: a range that starts at index 6 begins 6 * 4 = 24 bytes in.
          glDrawElements(GL_TRIANGLES, GLsizei(range.count), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(size_t(range.first) * sizeof(uint32_t)));
          ++stats.drawCalls;
        } else {
          // The same pixels as the driver's own choice of level, chosen once a run.
          for (const MipRun& run : runs_) {
            // Replaces the sampler Bind put on unit 0; the next command's Bind sets it anew. A
            // run's first index counts from the start of the command's range, so both are added
            // for the offset.
            glBindSampler(
                0, run.level == MipRun::kUnknown ? oneLevelSamplers_[repeat ? 1 : 0] : LevelSampler(repeat, run.level));
            glDrawElements(GL_TRIANGLES, GLsizei(run.count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(size_t(range.first + run.first) * sizeof(uint32_t)));
          }
          stats.drawCalls += int(runs_.size());
        }
      }
      // Stencil writes do not call LevelRuns, so runs left here would be drawn for the next one.
      runs_.clear();
      if (write) {
        // Once a command, while drawCalls grows with each area and run.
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
  // A sampler left bound would override the filters and wrapping of whatever is next drawn from
  // that unit.
  for (GLuint unit = 0; unit < 3; ++unit) glBindSampler(unit, 0);
  glBindVertexArray(0);
  if (keep && !options_.offscreen) {
    // The window's buffer is not kept from frame to frame: ours is, and goes to it whole.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A blit obeys the scissor, so the test must already be off, or no more than the last
    // rectangle drawn would reach the window.
    glBlitFramebuffer(0, 0, screenW_, screenH_, 0, 0, screenW_, screenH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace gles

// Returns null when Init fails, with the reason in `error` if one was given.
std::unique_ptr<RenderDevice> CreateGlesDevice(const GlesOptions& options, std::string* error) {
  auto device = std::make_unique<gles::GlesDevice>(options);
  if (!device->Init(error)) return nullptr;
  return device;
}

}  // namespace Kivra

// NOLINTEND(performance-no-int-to-ptr)
