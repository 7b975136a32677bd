#define GL_GLEXT_PROTOTYPES
#include <GL/osmesa.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "contest.h"
#include "matrix/angles.h"
#include "model/draw.h"
#include "model/lighting.h"
#include "support/modelbuilder.h"

// The 3D contests. Tempera draws models, which it projects, culls and sorts. llvmpipe gets the same
// triangles already sorted, in one vertex buffer, and a target that it need not copy out. Placed
// models are turned and moved by a matrix of their own, which llvmpipe applies in its vertex stage.
namespace tempera::bench {
namespace {

constexpr uint16_t textureid = 0;
constexpr float focallength = 512;
constexpr int nearest = 1000;
constexpr int farthest = 1200;
constexpr int fogend = farthest + 30;  // puts every corner in the fog, and none out of sight
constexpr uint32_t foggrey = 0x808080;
constexpr int middledepth = (nearest + farthest) / 2;

struct batch {
  int models;
  int faces;  // of each model
  int area;   // of each face, in pixels
};

enum class surfacing { gouraud, textured, fogged };

// The turn of each placed model about the line of sight; none for the others.
int turnof(int number, bool placed) { return placed ? number * fullturn / 10 + 300 : 0; }

// Triangles with equal sides on the screen, turned every way, and slanted in depth. Those of a
// model to be placed lie about its origin, and in a disc, so that any turn keeps them on the
// screen.
model scatter(screen& on, const batch& size, surfacing look, bool placed) {
  const float radius = std::sqrt(size.area * 4 / std::sqrt(27.0F));
  const auto within = [&](int length) {
    return between(int(radius) + 2, length - int(radius) - 2) - length / 2;
  };
  const float disc = screenheight / 2.0F - radius - 2;
  modelbuilder builder;
  for (int face = 0; face < size.faces; ++face) {
    int x = within(screenwidth);
    int y = within(screenheight);
    while (placed && float(x) * float(x) + float(y) * float(y) > disc * disc) {
      x = within(screenwidth);
      y = within(screenheight);
    }
    const int angle = between(0, fullturn - 1);
    const auto corner = [&](int number) {
      const turn way(angle - number * fullturn / 3);
      const int depth = between(nearest, farthest);
      const auto unproject = [&](float at) { return int(std::lround(at * depth / focallength)); };
      return intvector{unproject(x + radius * way.cos), unproject(y + radius * way.sin),
                       depth - (placed ? middledepth : 0)};
    };
    builder.triangle(corner(0), corner(1), corner(2));
    if (look != surfacing::gouraud) builder.textures.push_back(textureid);
  }
  model mesh = builder.build(on);
  ensurelit(mesh);
  for (auto& colours : mesh.litcolours.span()) {
    for (uint32_t& colour : colours) colour = noise(1)[0] | 0xFF404040;
  }
  return mesh;
}

void startllvmpipe() {
  setenv("GALLIUM_DRIVER", "llvmpipe", 1);
  setenv("LP_NUM_THREADS", "0", 1);
  static uint32_t unused;
  OSMesaContext context = OSMesaCreateContextExt(OSMESA_BGRA, 0, 0, 0, nullptr);
  if (context == nullptr || !OSMesaMakeCurrent(context, &unused, GL_UNSIGNED_BYTE, 1, 1) ||
      !std::string_view(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
           .starts_with("llvmpipe")) {
    throw std::runtime_error("llvmpipe does not start");
  }
}

void bindtexture(int width, int height, const uint32_t* texels, GLuint name) {
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void setupllvmpipe(const std::vector<uint32_t>& texels) {
  constexpr GLuint target = 1;
  constexpr GLuint texture = 2;
  bindtexture(screenwidth, screenheight, nullptr, target);
  glBindFramebufferEXT(GL_FRAMEBUFFER, 1);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
  bindtexture(texturesize, texturesize, texels.data(), texture);

  glViewport(0, 0, screenwidth, screenheight);
  glMatrixMode(GL_PROJECTION);
  glFrustum(-screenwidth / 2.0, screenwidth / 2.0, -screenheight / 2.0, screenheight / 2.0,
            focallength, 2 * farthest);
  glDisable(GL_DITHER);
}

// These do no more than Tempera does: colour and fog share a vector, which is not corrected for
// perspective. The fixed pipeline is slower, most of all in fog.
GLuint shaders(surfacing look) {
  const std::pair<GLenum, const char*> sources[] = {{GL_VERTEX_SHADER, R"(
      noperspective out vec4 colour;
      out vec2 at;
      void main() {
        gl_Position = ftransform();
        colour = vec4(gl_Color.rgb, (fogend + (gl_ModelViewMatrix * gl_Vertex).z) / 255);
        at = gl_MultiTexCoord0.st;
      })"},
                                                    {GL_FRAGMENT_SHADER, R"(
      noperspective in vec4 colour;
      in vec2 at;
      uniform sampler2D image;
      void main() {
        vec3 lit = textured ? colour.rgb * texture(image, at).rgb : colour.rgb;
        gl_FragColor = vec4(fogged ? mix(vec3(0.5), lit, colour.a) : lit, 1);
      })"}};
  std::ostringstream constants;
  constants << std::boolalpha << "#version 130\nconst float fogend = " << fogend
            << "; const bool textured = " << (look != surfacing::gouraud)
            << ", fogged = " << (look == surfacing::fogged) << ";";
  const GLuint program = glCreateProgram();
  for (const auto& [type, body] : sources) {
    const std::string source = constants.str() + body;
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
  }
  glLinkProgram(program);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked == GL_FALSE) throw std::runtime_error("the shaders do not build");
  return program;
}

// Where a placed model's camera is, and where the model then goes.
void placecamera(screen& on, bool placed) {
  placed ? on.camera.setcamera({0, 0, -100}, {}) : on.camera.identity();
}

matrix placement(int number, bool placed) {
  matrix result;
  result.setrotatez(turnof(number, placed));
  if (placed) result.translate({0, 0, middledepth - 100});
  return result;
}

// The same transform for llvmpipe, which looks down the negative z axis: columns of 4 x 4.
std::array<GLfloat, 16> glmatrix(const matrix& modelview) {
  const vector3 rows[] = {modelview.row0, modelview.row1, modelview.row2 * -1};
  const vector3 moved{modelview.translation.x, modelview.translation.y, -modelview.translation.z};
  std::array<GLfloat, 16> columns{};
  for (int row = 0; row < 3; ++row) {
    columns[0 + row] = rows[row].x;
    columns[4 + row] = rows[row].y;
    columns[8 + row] = rows[row].z;
  }
  columns[12] = moved.x;
  columns[13] = moved.y;
  columns[14] = moved.z;
  columns[15] = 1;
  return columns;
}

// The models' own vertices, a model's faces far to near, each model with its modelview.
drawing withllvmpipe(screen& on, const std::vector<model>& models, surfacing look, bool placed) {
  struct vertex {  // GL_T2F_C4UB_V3F
    texcoord texture;
    uint32_t abgr;
    vector3 position;
  };
  placecamera(on, placed);
  std::vector<percorner<vertex>> triangles;
  std::vector<std::array<GLfloat, 16>> modelviews;
  for (int number = 0; number < int(models.size()); ++number) {
    const model& mesh = models[number];
    const matrix modelview = matrix::multiply(on.context.camera(), placement(number, placed));
    modelviews.push_back(glmatrix(modelview));
    for (int face = 0; face < mesh.facecount; ++face) {
      percorner<vertex>& corners = triangles.emplace_back();
      for (int i = 0; i < 3; ++i) {
        constexpr float repeat = texturesize * wrapunits;
        const texcoord at = look == surfacing::gouraud ? texcoord{} : mesh.texcoords[i][face];
        const vector4 p = mesh.positions[mesh.cornersof(face)[i]];
        corners[i] = {{at.u / repeat, at.v / repeat},
                      std::rotr(__builtin_bswap32(mesh.litcolours[face][i]), 8),
                      {p.x, p.y, p.z}};
      }
    }
    std::ranges::stable_sort(
        std::span(triangles).last(mesh.facecount), std::greater(), [&](const auto& t) {
          return modelview.transform(t[0].position).z + modelview.transform(t[1].position).z +
                 modelview.transform(t[2].position).z;
        });
  }

  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, std::span(triangles).size_bytes(), triangles.data(),
               GL_STATIC_DRAW);
  const int faces = models.front().facecount;
  return [=, program = shaders(look)] {
    glUseProgram(program);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glInterleavedArrays(GL_T2F_C4UB_V3F, 0, nullptr);
    glMatrixMode(GL_MODELVIEW);
    for (size_t number = 0; number < modelviews.size(); ++number) {
      glLoadMatrixf(modelviews[number].data());
      glDrawArrays(GL_TRIANGLES, GLint(3 * faces * number), 3 * faces);
    }
    glLoadIdentity();
    glFinish();
  };
}

contest trianglecontest(screen& on, const char* name, double floor, batch size, surfacing look,
                        bool placed = false) {
  auto models = std::make_shared<std::vector<model>>();
  for (int i = 0; i < size.models; ++i) models->push_back(scatter(on, size, look, placed));
  const auto ours = [=, &on] {
    placecamera(on, placed);
    on.context.far = fogend;
    on.context.setdepthfog(foggrey, look == surfacing::fogged);
    for (int number = 0; number < size.models; ++number) {
      draw((*models)[number], on.scratch, {placement(number, placed)});
    }
  };
  uint32_t* pixels = on.pixels.data();
  return {
      name,
      floor,
      double(size.models) * size.faces * size.area,
      ours,
      {{"llvmpipe", withllvmpipe(on, *models, look, placed)}},
      [=] {
        glUseProgram(0);
        glDrawPixels(screenwidth, screenheight, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
      },
      [=] { glReadPixels(0, 0, screenwidth, screenheight, GL_BGRA, GL_UNSIGNED_BYTE, pixels); }};
}

}  // namespace

std::vector<contest> trianglecontests(screen& on) {
  startllvmpipe();
  setupllvmpipe(addtexture(on, textureid));
  constexpr batch large{1, 100, 20000};
  constexpr batch small{10, 800, 30};
  return {
      trianglecontest(on, "triangles of 20,000 pixels, Gouraud", 10, large, surfacing::gouraud),
      trianglecontest(on, "triangles of 20,000 pixels, textured", 3.5, large, surfacing::textured),
      trianglecontest(on, "triangles of 20,000 pixels, with fog", 4, large, surfacing::fogged),
      trianglecontest(on, "triangles of 30 pixels, Gouraud", 3, small, surfacing::gouraud),
      trianglecontest(on, "triangles of 30 pixels, textured", 2.5, small, surfacing::textured),
      trianglecontest(on, "models of 800 faces of 30 pixels, Gouraud", 3, small, surfacing::gouraud,
                      true),
      trianglecontest(on, "models of 800 faces of 30 pixels, textured", 2.5, small,
                      surfacing::textured, true)};
}

}  // namespace tempera::bench
