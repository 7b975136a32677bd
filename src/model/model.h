#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "matrix/vector.h"
#include "rendercontext/resource.h"
#include "util/memorymanager/allocatedmemory.h"
#include "util/memorymanager/grouptable.h"

// The data of a model. Each kind of operation on it has its own header in this folder.
namespace tempera {

// The function mask: the changes that a model still permits. It only ever loses bits.
inline constexpr uint32_t FM_POSITION_X = 0x1;
inline constexpr uint32_t FM_POSITION_Y = 0x2;
inline constexpr uint32_t FM_POSITION_Z = 0x4;
inline constexpr uint32_t FM_NORMALS = 0x8;
inline constexpr uint32_t FM_MIRROR = 0x10;
inline constexpr uint32_t FM_ANIMATE_VERTICES = 0x20;
inline constexpr uint32_t FM_ANIMATE_COLOUR = 0x80;
inline constexpr uint32_t FM_ANIMATE_TRANSPARENCY = 0x100;
inline constexpr uint32_t FM_ANIMATE_NORMALS = 0x200;
inline constexpr uint32_t FM_ANIMATE_EFFECTS = 0x400;
inline constexpr uint32_t FM_RELIGHT_A = 0x1000;
inline constexpr uint32_t FM_RELIGHT_B = 0x2000;
inline constexpr uint32_t FM_RECOLOUR = 0x4000;
inline constexpr uint32_t FM_RETEXTURE = 0x8000;
inline constexpr uint32_t FM_SHARELIGHT = 0x10000;
inline constexpr uint32_t FM_GETSHADOW = 0x40000;

inline constexpr uint32_t FM_POSITION = FM_POSITION_X | FM_POSITION_Y | FM_POSITION_Z;

// With any of these a copy starts unlit.
inline constexpr uint32_t FM_RELIGHTCOPY = FM_NORMALS | FM_MIRROR | FM_ANIMATE_NORMALS |
                                           FM_RELIGHT_A | FM_RELIGHT_B | FM_RECOLOUR |
                                           FM_SHARELIGHT;

// With any of these a model keeps `fhsl` once it is lit.
inline constexpr uint32_t FM_KEEPCOLOURS = FM_RELIGHTCOPY | FM_ANIMATE_COLOUR;

// Render flags.
inline constexpr uint32_t RF_POINTLIGHTS = 0x10;  // lit by the context's point lights too
inline constexpr uint32_t RF_PLAIN = 0x40;        // built without the textures that have alpha

// Render types. A face of any other is drawn, but gets no light.
inline constexpr uint8_t smoothface = 0;
inline constexpr uint8_t flatface = 1;
inline constexpr uint8_t hiddenface = 2;

inline constexpr int maxmodelfaces = 16768;
inline constexpr uint8_t nopriority = 255;
inline constexpr uint8_t fullytransparent = 255;

// One value for each of the corners A, B and C of a face.
template <class T>
using percorner = std::array<T, 3>;

struct texcoord {
  float u;
  float v;
};

// A sprite that is drawn on a face.
struct modeleffect {
  uint16_t face;
  uint16_t halfwidth;
  uint16_t halfheight;
  uint16_t textureid;
  uint8_t blendmode;  // both as Java gave them: the draw refuses what is no mode
  uint8_t preblendmode;
  bool replacesface;
};

// What animation changes of an effect.
struct effectparams {
  uint32_t colour;
  float xscale = 1;
  float yscale = 1;
  float xoffset = 0;
  float yoffset = 0;
  int32_t angle = 0;
};

struct modelbounds {
  int16_t hradius = 0;  // about the y axis
  int16_t radius = 0;   // about the origin
  int16_t miny = 0;
  int16_t maxy = 0;
  int16_t minx = 0;
  int16_t maxx = 0;
  int16_t minz = 0;
  int16_t maxz = 0;
};

// The counts, and the arrays that a copy always shares. Every array that holds indices is here: the
// build checks them against these counts, nothing writes them afterwards, and a copy takes the
// whole in one assignment, so the two cannot come to disagree. All lie in the model's own pool.
struct modeltopology {
  percorner<uint16_t> cornersof(int face) const { return {facea[face], faceb[face], facec[face]}; }

  int vertexcount = 0;
  int drawnvertexcount = 0;  // the leading vertices, which alone can be corners
  int facecount = 0;
  int texturedfacecount = 0;  // the leading faces

  // Three arrays each, so that a mirror image can exchange two handles and write nothing.
  allocatedmemory<uint16_t> facea;
  allocatedmemory<uint16_t> faceb;
  allocatedmemory<uint16_t> facec;
  // In the wrapping fillers' units, 65536 to the texture, whatever filler draws the face; null
  // without textured faces.
  percorner<allocatedmemory<texcoord>> texcoords;

  allocatedmemory<modeleffect> effects;
  allocatedmemory<uint8_t> facepriorities;  // optional
  uint8_t modelpriority = nopriority;

  // Optional: bit sets, and the items of each label, by which animation selects.
  allocatedmemory<uint16_t> vertexlayers;
  allocatedmemory<uint16_t> facelayers;
  grouptable vertexgroups;
  grouptable facegroups;
  grouptable effectgroups;

  // Vertex numbers: three for each pick triangle, then one for each pick point, and no others.
  allocatedmemory<int32_t> picks;
};

// The arrays that a copy may own. Such an array is on loan from a storage model: it can be longer
// than needed, can lie in another pool, and is overwritten by the next copy through that storage,
// perhaps from a callback in the middle of a draw. So lengths come from the topology, never from
// these handles, and whatever values they hold must be safe to use.
struct modelattributes {
  allocatedmemory<vector4> positions;

  // Both or neither. A vertex normal is the mean over its smooth faces with w = 1, or all 0.
  allocatedmemory<vector4> normals;
  allocatedmemory<vector4> facenormals;  // of flat faces

  // A model that has faces has at least one of these two.
  allocatedmemory<uint16_t> fhsl;
  allocatedmemory<percorner<uint32_t>> litcolours;

  allocatedmemory<uint16_t> texids;         // null without textured faces
  allocatedmemory<uint8_t> transparencies;  // optional
  allocatedmemory<uint8_t> rendertypes;     // optional
  allocatedmemory<tempera::effectparams> effectparams;
};

// The part of an attribute that is in use; nothing of one that the model does not have.
template <class T>
std::span<T> leading(const allocatedmemory<T>& array, int count) {
  return array.span().first(array.isnull() ? 0 : count);
}

// A mesh of triangles. An empty one, which only a copy can fill, has no pool.
struct model : resource, modeltopology, modelattributes {
  static constexpr const char* noun = "model";

  using resource::resource;
  using resource::setpool;

  // Also raises when an array lay in the pool of another model, and that is destroyed or released.
  void requirelive() const;

  // Raises IllegalStateException unless the function mask has all of `functions`.
  void requirefunctions(uint32_t functions) const {
    if ((functionmask & functions) != functions) throw IllegalStateException();
  }

  // These spans hold until the next allocation or texture lookup.
  std::span<vector4> vertices() const { return leading(positions, vertexcount); }
  std::span<vector4> drawnvertices() const { return leading(positions, drawnvertexcount); }

  int transparencyof(int face) const { return transparencies.isnull() ? 0 : transparencies[face]; }
  int rendertypeof(int face) const { return rendertypes.isnull() ? smoothface : rendertypes[face]; }
  bool isinvisible(int face) const {
    return rendertypeof(face) == hiddenface || transparencyof(face) == fullytransparent;
  }

  // The normal by which a corner of a smooth face is lit. The model must have normals.
  const vector4& lightingnormal(int vertex) const {
    const bool shared = !sharednormals.isnull() && sharednormals[vertex].w != 0;
    return shared ? sharednormals[vertex] : normals[vertex];
  }

  uint32_t functionmask = 0;
  uint32_t renderflags = 0;
  int32_t ambient = 0;
  int32_t contrast = 0;

  bool boundsvalid = false;
  modelbounds bounds;  // of the drawn vertices; some edits leave them stale though valid

  // Optional: sums of normals across the seams with other models. Copies do not get them.
  allocatedmemory<vector4> sharednormals;

  // The state of label animation, which a copy leaves alone.
  vector3 pivot;
  bool pivotpending = false;    // the pivot is still to be carried into a step's frame
  bool colourschanged = false;  // the lit colours are out of date

  // What this model lends as the storage of copies; apart from its own arrays, so that any model
  // can serve without harm to itself or to those that share with it.
  modelattributes spare;
};

}  // namespace tempera
