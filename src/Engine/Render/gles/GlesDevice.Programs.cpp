// The device's shader programs, specialised per use and material.
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Render/gles/GlesDevice.Internal.h"

namespace Kivra::gles {

namespace {

// Turns world positions into clip space for every program here. The colour is multiplied by its
// alpha, so that the fragment shader's output is premultiplied and fits the blend factors set in
// Run. The untransformed position goes along as v_world, from which a soft mask finds its own
// coordinates. The four attribute locations must stay those that Init gives the vertex array.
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
// for stencil writes, UNTINTED where every vertex is opaque white (v_color
// is then exactly one). What a draw does not need is left out rather than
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
#ifndef UNTINTED
  c *= v_color;
#endif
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

// Returns the shader's name, or 0 after writing the driver's message to `log`, which must not be
// null. A shader that fails is deleted here, so the caller has nothing to free for it.
GLuint Compile(GLenum type, const std::string& source, std::string* log) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    // A message longer than the buffer is cut short and still ends in a null.
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    *log = buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Builds a program the first time its combination is asked for and returns the same slot from then
// on. On failure the slot comes back with id 0, which the caller has to test before drawing.
Program& GlesDevice::ProgramFor(bool distance, Material::Kind kind, Use use, bool untinted) {
  // The four choices are digits of one index, the kind lowest. With K kinds, a soft-masked,
  // distance, tinted draw lands at ((1 * 2 + 1) * 2 + 0) * K = 6K plus its kind. The largest index
  // is 12K - 1, the array's last, so a new use or flag needs the array to grow too.
  Program& p = programs_[((size_t(use) * 2 + size_t(distance)) * 2 + size_t(untinted)) * kKinds + size_t(kind)];
  // A failure is remembered as well: without it each draw would compile the same source and log
  // the same error again.
  if (p.id || p.failed) return p;
  // GLSL wants the version line before all else, so it begins the defines and the fragment source
  // itself carries none.
  std::string defines = "#version 300 es\n";
  if (untinted) defines += "#define UNTINTED\n";
  if (use == Use::SoftMasked) defines += "#define SOFT_MASK\n";
  if (use == Use::StencilWrite) defines += "#define ALPHA_CUT\n";
  if (distance) defines += "#define DISTANCE\n";
  // A material has one kind, so at most one of these four is defined; a kind that matches none
  // leaves the plain path.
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
  // Still attached, the shaders are just marked here and go when the program is deleted.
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
  // glUniform1i writes to the program in use, so this has to come first. The units never change
  // afterwards: 0 for the picture, 1 for the transition's map and 2 for the soft mask, the same
  // numbers Run passes to Bind.
  glUseProgram(p.id);
  glUniform1i(glGetUniformLocation(p.id, "u_tex"), 0);
  glUniform1i(glGetUniformLocation(p.id, "u_map"), 1);
  glUniform1i(glGetUniformLocation(p.id, "u_mask"), 2);
  // A uniform that this specialisation leaves out is found at -1, and GL ignores writes to that
  // location.
  p.viewProj = glGetUniformLocation(p.id, "u_viewProj");
  p.params = glGetUniformLocation(p.id, "u_params");
  p.clip = glGetUniformLocation(p.id, "u_clip");
  p.maskX = glGetUniformLocation(p.id, "u_maskX");
  p.maskY = glGetUniformLocation(p.id, "u_maskY");
  p.maskUv = glGetUniformLocation(p.id, "u_maskUv");
  p.alphaCut = glGetUniformLocation(p.id, "u_alphaCut");
  return p;
}

}  // namespace Kivra::gles
