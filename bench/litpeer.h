// The lit sphere of zelv_bench on the peer's side: Mesa's OSMesa on
// llvmpipe with one thread draws the sphere of litsphere.h from vertex
// buffers with a vertex shader that lights every vertex as the library
// does (its lighting model written out once more below: five fixed
// lights, diffuse and specular parts, the intensity ramp of the file
// devices), Gouraud shading and depth test, the model turned against the
// library's view: the same picture, pixel for pixel within a few grey
// levels. A change of the library's lights shows here as a failed gate.
#ifndef QUON_BENCH_LITPEER_H
#define QUON_BENCH_LITPEER_H

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "litsphere.h"

namespace litsphere {

// llvmpipe with one thread, set before the process makes its first
// context.
inline void OnePeerThread() {
  setenv("LP_NUM_THREADS", "1", 1);
  setenv("GALLIUM_DRIVER", "llvmpipe", 1);
}

// The library's lighting for this view, in the model's units (the sphere
// has radius 1, the model is 4 units a world unit): a directional light
// from above (intensity 0.22) and four point lights before the sphere,
// each light's part 0.7 I (N.L) a + 0.3 I (R.V)^15.5 a where it faces the
// light, a = 1 / (1.1 d + 1) at d world units from a point light; the sum
// x goes through the ramp of the file devices (full saturation and value
// 4/3 x up to 0.75, then less saturation to white at 1.05) in the hue of
// the scene's 0.2, which the PPM device's six hue levels make yellow.
// Flipped, every light comes from the other side (a wrongly lit peer, for
// the tests of the gate).
inline const char *const kLitShader = R"(#version 120
uniform vec3 point[4];
uniform float intensity[4];
uniform vec3 full;
uniform float flip;
float Part(float i, float d, vec3 n, vec3 l, float a) {
  float sum = 0.7 * i * d * a;
  float s = dot(vec3(0.0, 0.0, 1.0), 2.0 * d * n - l);
  if (s > 0.0) sum += 0.3 * i * pow(s, 15.5) * a;
  return sum;
}
void main() {
  vec3 p = (gl_ModelViewMatrix * gl_Vertex).xyz;
  vec3 n = normalize(gl_NormalMatrix * gl_Normal);
  float x = 0.0;
  vec3 up = vec3(0.0, flip, 0.0);
  float d = dot(n, up);
  if (d > 0.0) x += Part(0.22, d, n, up, 1.0);
  for (int k = 0; k < 4; k++) {
    vec3 l = flip * point[k] - p;
    float length = length(l);
    l /= length;
    d = dot(n, l);
    if (d > 0.0) x += Part(intensity[k], d, n, l, 1.0 / (1.1 * length / 4.0 + 1.0));
  }
  float s = 1.0, v = 1.0;
  if (x < 0.75)
    v = max(x, 0.0) * 4.0 / 3.0;
  else if (x < 1.0)
    s = max(1.0 - (x - 0.75) * 3.3, 0.0);
  else
    s = 0.0;
  gl_FrontColor = vec4(v * (1.0 - s * (1.0 - full)), 1.0);
  gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
)";

// The peer's lit sphere: its own context, the knots with their normals in
// one vertex buffer and the triangles' corners in an index buffer (the
// faster of the forms tried here; ZELV_BENCH_PEER_ARRAYS=1 draws every
// corner of every triangle from a vertex buffer of its own instead).
struct LitPeer {
  OSMesaContext ctx = nullptr;
  std::vector<unsigned char> buffer;  // RGBA, the bottom row first
  std::vector<float> xyz;             // position and normal of each vertex
  std::vector<GLuint> corners;
  GLuint vbo[2] = {0, 0};
  GLuint program = 0;
  bool indexed = true;
  bool flip = false;
  int frame = 0;
  bool ok = false;

  explicit LitPeer(int n, bool flipped = false) : flip(flipped) {
    OnePeerThread();
    ctx = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
    if (!ctx) return;
    buffer.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    indexed = !getenv("ZELV_BENCH_PEER_ARRAYS");
    const double pi = std::acos(-1.0);
    auto point = [&](int i, int j) {
      const double th = pi * i / n, ph = 2 * pi * j / n;
      const float p[3] = {static_cast<float>(std::sin(th) * std::cos(ph)),
                          static_cast<float>(std::cos(th)),
                          static_cast<float>(std::sin(th) * std::sin(ph))};
      xyz.insert(xyz.end(), p, p + 3);
      xyz.insert(xyz.end(), p, p + 3);
    };
    auto corner = [&](int i, int j) {
      if (indexed)
        corners.push_back(static_cast<GLuint>(i * (n + 1) + j));
      else
        point(i, j);
    };
    if (indexed)
      for (int i = 0; i <= n; i++)
        for (int j = 0; j <= n; j++) point(i, j);
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) {
        if (i != n - 1) corner(i, j), corner(i + 1, j), corner(i + 1, j + 1);
        if (i != 0) corner(i, j), corner(i + 1, j + 1), corner(i, j + 1);
      }
    ok = true;
  }
  ~LitPeer() {
    if (!ctx) return;
    OSMesaMakeCurrent(ctx, buffer.data(), GL_UNSIGNED_BYTE, kWidth, kHeight);
    glDeleteBuffers(2, vbo);
    if (program) glDeleteProgram(program);
    OSMesaDestroyContext(ctx);
  }
  LitPeer(const LitPeer &) = delete;
  LitPeer &operator=(const LitPeer &) = delete;
  GLsizei Vertices() const {
    return static_cast<GLsizei>(indexed ? corners.size() : xyz.size() / 6);
  }
  // The shader of the lighting; false (saying why) when it does not build.
  bool Build() {
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(shader, 1, &kLitShader, nullptr);
    glCompileShader(shader);
    GLint built = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &built);
    if (!built) {
      char log[1024] = "";
      glGetShaderInfoLog(shader, sizeof log, nullptr, log);
      fprintf(stderr, "the peer's lighting does not compile: %s\n", log);
      return false;
    }
    program = glCreateProgram();
    glAttachShader(program, shader);
    glLinkProgram(program);
    glDeleteShader(shader);
    glGetProgramiv(program, GL_LINK_STATUS, &built);
    if (!built) {
      fprintf(stderr, "the peer's lighting does not link\n");
      return false;
    }
    glUseProgram(program);
    // The point lights where the library puts them for this view.
    const GLfloat points[12] = {4.8f,  4.6f,  4.4f, -5.2f, 4.96f, 4.4f,
                                -4.8f, -4.4f, 4.4f, 4.12f, -5.6f, 4.0f};
    const GLfloat intensities[4] = {1.65f, 1.48f, 1.52f, 1.0f};
    glUniform3fv(glGetUniformLocation(program, "point"), 4, points);
    glUniform1fv(glGetUniformLocation(program, "intensity"), 4, intensities);
    // Yellow: the hue's red, green and blue at full saturation.
    glUniform3f(glGetUniformLocation(program, "full"), 1.0f, 1.0f, 0.0f);
    glUniform1f(glGetUniformLocation(program, "flip"), flip ? -1.0f : 1.0f);
    return true;
  }
  // Makes the context current with the sphere's state; false when the
  // lighting does not build.
  bool Bind() {
    OSMesaMakeCurrent(ctx, buffer.data(), GL_UNSIGNED_BYTE, kWidth, kHeight);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The model as it is, radius 1: four times the world window.
    glOrtho(-4 * kHalfWidth, 4 * kHalfWidth, -4 * kHalfHeight, 4 * kHalfHeight, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (!program && !Build()) return false;
    glUseProgram(program);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glEnable(GL_DEPTH_TEST);
    glClearColor(1, 1, 1, 1);
    if (!vbo[0]) {
      glGenBuffers(2, vbo);
      glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
      glBufferData(GL_ARRAY_BUFFER, xyz.size() * sizeof(float), xyz.data(), GL_STATIC_DRAW);
      if (indexed) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vbo[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, corners.size() * sizeof(GLuint), corners.data(),
                     GL_STATIC_DRAW);
      }
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
    if (indexed) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vbo[1]);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), nullptr);
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), reinterpret_cast<void *>(3 * sizeof(float)));
    return true;
  }
  // The model turned against the view's turn: the same picture.
  void Frame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glRotated(-kTurn * frame++, kAxis.x, kAxis.y, kAxis.z);
    if (indexed)
      glDrawElements(GL_TRIANGLES, Vertices(), GL_UNSIGNED_INT, nullptr);
    else
      glDrawArrays(GL_TRIANGLES, 0, Vertices());
    glPopMatrix();
    glFinish();
  }
};

}  // namespace litsphere

#endif
