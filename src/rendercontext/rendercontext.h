#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "canvas/rendertarget.h"
#include "matrix/batch.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "rendercontext/contexthost.h"
#include "rendercontext/texturecache.h"
#include "runtime/checks.h"
#include "util/memorymanager/memorymanager.h"
#include "util/observer.h"

namespace tempera {

struct bindingbase;

// Target pixels; the right and bottom edges are excluded. Edges may cross, which makes it empty.
struct cliprect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// The clip's edges measured from the projection centre.
struct cliplimits {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

inline constexpr int maxpointlights = 4;

struct contextlight {
  vector3 position;  // world space
  float strength = 0;
  uint32_t colour = 0;
};

// Everything that a draw needs to know: target, clip, camera, light, fog and textures. It owns only
// its textures; a target, camera or pool that is destroyed is as if never bound.
class rendercontext : public observable, private observer<rendertarget> {
 public:
  static constexpr const char* noun = "render context";
  static constexpr bool reentrant = true;

  rendercontext(std::unique_ptr<contexthost> host, bool withtextures);
  ~rendercontext() override;

  contexthost& host() const { return *host_; }

  // Target and clip. Every change is mirrored into `drawbuffer`.

  // Resets the clip and the projection centre; null keeps both and stops all drawing.
  void settarget(rendertarget* target);
  rendertarget* target() const { return observer::get(); }
  const cliprect& clip() const { return clip_; }
  // The pixels of the bound target as they are now, for a draw that reads them while it writes
  // them. Valid until the next call; the room is kept, so only a larger target allocates again.
  const uint32_t* targetcopy();
  void resetclip();
  void setclip(const cliprect& rectangle);
  void intersectclip(const cliprect& rectangle);
  void updatedrawbuffer() const;

  // Camera and projection.

  void setcamera(matrixobject& camera) { camera_.observe(&camera); }

  // A copy, since a callback may destroy the matrix. Raises IllegalStateException without one.
  matrix camera() const;

  cliplimits clipbounds() const;

  // Projects to target coordinates, which 2D drawing takes.
  projection targetprojection() const { return {near, centrex, centrey, scalex, scaley}; }

  // Projects to coordinates from the clip's top-left pixel, which triangles take.
  projection clipprojection() const {
    return {near, centrex - float(clip_.left), centrey - float(clip_.top), scalex, scaley};
  }

  // Where a world point falls, as x and y from the clip's top-left pixel and depth; nothing when
  // it is not on screen. A divisor takes the place of the depth in the division.
  std::optional<intvector> project(vector3 point, std::optional<float> divisor = {}) const;

  // False only when both ends are outside on the same side.
  bool segmentvisible(vector3 from, vector3 to) const;

  // Light and fog.

  void setlight(uint32_t colour, float front, float back, vector3 direction);

  // `lights` has x, y, z, range and colour for each; those beyond the fourth are ignored.
  void setlights(int32_t count, const optionalspan<int32_t>& lights,
                 const optionalspan<float>& intensities);
  void setshadowcellsize(int32_t size);
  void setdepthfog(uint32_t colour, bool enabled);
  void enterheightfog(int32_t level, uint32_t colour);
  void leaveheightfog();

  // Textures and memory.

  // Null for a context that was made without textures.
  texturecache* textures() const { return texturecache_.get(); }

  // Null when there is no such texture. A miss calls the client: see texturecache.
  const texturerecord* findtexture(uint16_t id) const {
    return texturecache_ ? texturecache_->get(id) : nullptr;
  }
  const textureinfo* findtextureinfo(uint16_t id) const {
    return texturecache_ ? texturecache_->getinfo(id) : nullptr;
  }

  void attachpool(memorymanager& pool) { pool_.observe(&pool); }

  // Raises IllegalStateException without one, or when its memory is released.
  memorymanager& attachedpool() const;

  // Keeps a pool whose memory is released until the context goes, since what was made from it may
  // still refer to it.
  void keepreleased(std::unique_ptr<bindingbase> pool);

  // Most sprite draws are refused once this is set.
  bool closed = false;

  float near = 50;
  float far = 3500;
  float depthparamb = 0;  // kept for the client only
  float centrex = 0;      // target pixels
  float centrey = 0;
  float scalex = 512;
  float scaley = 512;

  vector3 lightdirection;  // of length 1, or 0
  uint32_t lightcolour = 0;
  float lightfront = 0.69921875F;
  float lightback = 1.2F;
  float lightambient = 1.15234375F;
  int lightcount = 0;
  std::array<contextlight, maxpointlights> pointlights;

  int32_t shadowshearx = 0;  // 256 times the run of a shadow for each unit of height
  int32_t shadowshearz = 0;
  int shadowcellshift = 3;  // 0 to 30
  int shadowcellsize = 8;

  static constexpr float depthfogrange = 255;
  float fogrange = depthfogrange;  // depth fog fills this band before `far`; 0 turns it off
  uint32_t fogcolour = 0;
  bool heightfog = false;  // takes the place of depth fog
  int32_t heightfoglevel = 0;

 private:
  void gone() override;
  void settargetsize(int width, int height);

  std::unique_ptr<contexthost> host_;
  std::unique_ptr<texturecache> texturecache_;
  observer<matrixobject> camera_;
  observer<memorymanager> pool_;
  int width_ = 0;  // of the target bound last
  int height_ = 0;
  cliprect clip_;
  std::vector<uint32_t> targetcopy_;
  uint32_t savedfogcolour_ = 0;
  std::unique_ptr<bindingbase> releasedpools_;  // chained through `nextdoomed`, unused otherwise
};

}  // namespace tempera
