/*
 * Keeps the state that draws read and brings what is derived from it up to date with each change.
 * A new target sets the size, which sets the clip and the projection centre; clip changes then
 * narrow that and are pushed to the global window. Projection and visibility tests run points
 * through the camera and compare them with the clip measured from the centre. Light and fog
 * setters store values already scaled or clamped.
 */
#include "rendercontext/rendercontext.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "matrix/angles.h"
#include "rendercontext/drawbuffer.h"
#include "rendercontext/hsltorgb.h"
#include "runtime/guard.h"
#include "util/arithmetic.h"
#include "util/colour.h"

namespace tempera {
namespace {

// The tables never change, so only the first context pays for them.
void buildtables() {
  static bool built = false;
  if (std::exchange(built, true)) return;
  buildsincostables();
  buildhsltorgb();
}

// Crossed edges give a negative distance. The difference is taken in 64 bits and held at
// INT32_MIN, since from INT32_MAX to INT32_MIN is about -2^32.
int distance(int32_t from, int32_t to) {
  return int(std::max<int64_t>(int64_t(to) - from, INT32_MIN));
}

uint32_t clampcolourbytes(uint32_t colour) {
  return withalpha(maprgb(clampchannel, colour), std::min(alphaof(colour), mostchannel));
}

}  // namespace

// One window serves all contexts, so it shows the target and clip of whichever context updated it
// last.
clipwindow drawbuffer;

rendercontext::rendercontext(std::unique_ptr<contexthost> host, bool withtextures)
    : host_(std::move(host)) {
  buildtables();
  // The cache refers to the host, so `host_` must stay declared before `texturecache_` to be
  // destroyed after it.
  if (withtextures) texturecache_ = std::make_unique<texturecache>(*host_);
}

// Each pool's successor is detached before the pool is deleted, so a long chain does not nest one
// destructor call inside another.
rendercontext::~rendercontext() {
  while (releasedpools_) releasedpools_ = std::move(releasedpools_->nextdoomed);
}

void rendercontext::settarget(rendertarget* target) {
  observe(target);
  if (target != nullptr) settargetsize(target->width(), target->height());
  // Comes last because it reads both the target and the clip set above.
  updatedrawbuffer();
}

// `drawbuffer` watches its own target, which may be another context's.
void rendercontext::gone() {
  observer::gone();
  settargetsize(0, 0);
}

// Leaves `drawbuffer` alone. The size is kept apart from the target so that the clip can still be
// reset after null is bound.
void rendercontext::settargetsize(int width, int height) {
  width_ = width;
  height_ = height;
  clip_ = {0, 0, width, height};
  centrex = float(width) * 0.5F;
  centrey = float(height) * 0.5F;
}

// A target must be bound. The buffer only grows, so after a smaller target the words past `count`
// are stale.
const uint32_t* rendercontext::targetcopy() {
  const rendertarget& bound = *target();
  const size_t count = size_t(bound.width()) * size_t(bound.height());
  if (targetcopy_.size() < count) targetcopy_.resize(count);
  std::copy_n(bound.pixels(), count, targetcopy_.data());
  return targetcopy_.data();
}

void rendercontext::resetclip() { setclip({0, 0, width_, height_}); }

void rendercontext::setclip(const cliprect& rectangle) {
  // Starting again from the whole target makes this replace the old clip, where intersectclip
  // alone could only shrink it.
  clip_ = {0, 0, width_, height_};
  intersectclip(rectangle);
}

void rendercontext::intersectclip(const cliprect& rectangle) {
  // Left and top only rise, right and bottom only fall, so an empty clip stays empty. Columns 10
  // to 60 cut by 70 to 90 become 70 to 60, a width of -10.
  clip_ = {std::max(clip_.left, rectangle.left), std::max(clip_.top, rectangle.top),
           std::min(clip_.right, rectangle.right), std::min(clip_.bottom, rectangle.bottom)};
  updatedrawbuffer();
}

void rendercontext::updatedrawbuffer() const {
  drawbuffer.set(target(), clip_.left, clip_.top, distance(clip_.left, clip_.right),
                 distance(clip_.top, clip_.bottom));
}

matrix rendercontext::camera() const {
  if (camera_.get() == nullptr) throw IllegalStateException({"no camera is set"});
  return static_cast<const matrix&>(*camera_.get());
}

cliplimits rendercontext::clipbounds() const {
  return {float(clip_.left) - centrex, float(clip_.right) - centrex, float(clip_.top) - centrey,
          float(clip_.bottom) - centrey};
}

std::optional<intvector> rendercontext::project(vector3 point, std::optional<float> divisor) const {
  const vector3 p = camera().transform(point);
  const auto divide = [&](float value) { return divisor ? value / *divisor : value * (1 / p.z); };
  const float x = divide(p.x * scalex);
  const float y = divide(p.y * scaley);
  const cliplimits bounds = clipbounds();
  // All bounds are inclusive, and a NaN fails them. With the defaults and a clip covering a target
  // 100 wide, camera x 50 at depth 1000 gives 25.6, which passes and becomes 75.6 from the clip's
  // left.
  const bool onscreen = near <= p.z && p.z <= far && bounds.left <= x && x <= bounds.right &&
                        bounds.top <= y && y <= bounds.bottom;
  if (!onscreen) return std::nullopt;
  return trunctoint({x - bounds.left, y - bounds.top, p.z});
}

bool rendercontext::segmentvisible(vector3 from, vector3 to) const {
  const auto toscreen = [&](vector3 point) {
    const vector3 p = camera().transform(point);
    // Keeps the division from meeting 0 or mirroring a point behind the camera.
    const float z = std::max(p.z, 1.0F);
    return vector3{p.x * scalex * (1 / z), p.y * scaley * (1 / z), z};
  };
  const auto outside = [](float a, float b, float least, float most) {
    return (a < least && b < least) || (a > most && b > most);
  };
  const vector3 a = toscreen(from);
  const vector3 b = toscreen(to);
  const cliplimits bounds = clipbounds();
  return !outside(a.z, b.z, near, far) && !outside(a.x, b.x, bounds.left, bounds.right) &&
         !outside(a.y, b.y, bounds.top, bounds.bottom);
}

void rendercontext::setlight(uint32_t colour, float front, float back, vector3 direction) {
  const auto [x, y, z] = direction;
  const double length = std::sqrt(double(x * x + y * y + z * z));
  // A zero direction stays zero instead of being divided by its length.
  const auto unit = [&](float part) { return length == 0 ? 0 : float(part * (1 / length)); };
  lightdirection = {unit(x), unit(y), unit(z)};
  lightcolour = colour & rgbmask;
  lightfront = front;
  lightback = back;

  // Uses the unit vector stored above. Direction (1, 2, 0) gives a shear of 128 in x; a level
  // light gives 0.
  const auto shear = [&](float part) {
    return lightdirection.y == 0 ? 0 : trunctoint(part * 256 / lightdirection.y);
  };
  shadowshearx = shear(lightdirection.x);
  shadowshearz = shear(lightdirection.z);
}

void rendercontext::setlights(int32_t count, const optionalspan<int32_t>& lights,
                              const optionalspan<float>& intensities) {
  constexpr size_t stride = 5;
  const int used = std::clamp(count, 0, maxpointlights);
  // Both arrays are taken before `lightcount` changes, so a failure here keeps the old lights. A
  // count of 6 is cut to 4 and needs 20 values.
  const auto values = requirelength("lights", lights, int64_t(stride) * used);
  const auto factors = requirelength("intensities", intensities, used);
  lightcount = used;
  for (int i = 0; i < used; ++i) {
    const auto light = values.subspan(stride * i, stride);
    const wrapping range = light[3];
    const float intensity = factors[i] < 1 ? factors[i] : 1;  // NaN counts as 1
    // Range 100 at intensity 0.5 gives a strength of 10000 * 0.5 * 256 = 1280000.
    pointlights[i] = {.position = tovector(light[0], light[1], light[2]),
                      .strength = float(int32_t(range * range)) * intensity * 256,
                      .colour = uint32_t(light[4])};
  }
}

void rendercontext::setshadowcellsize(int32_t size) {
  // Rounds down to a power of two, so that shift and size agree: 100 gives shift 6 and size 64.
  shadowcellshift = floorlog2(size);
  shadowcellsize = 1 << shadowcellshift;
}

void rendercontext::setdepthfog(uint32_t colour, bool enabled) {
  fogcolour = clampcolourbytes(colour);
  fogrange = enabled ? depthfogrange : 0;
}

// Only the depth fog's colour is kept: entering again keeps it, and leaving when not in height fog
// has nothing to restore.
void rendercontext::enterheightfog(int32_t level, uint32_t colour) {
  if (!heightfog) savedfogcolour_ = fogcolour;
  fogcolour = clampcolourbytes(colour);
  heightfoglevel = level;
  heightfog = true;
}

void rendercontext::leaveheightfog() {
  if (heightfog) fogcolour = savedfogcolour_;
  heightfog = false;
}

memorymanager& rendercontext::attachedpool() const {
  if (pool_.get() == nullptr) throw IllegalStateException({"no memory pool is attached"});
  pool_.get()->requireunreleased();
  return *pool_.get();
}

void rendercontext::keepreleased(std::unique_ptr<bindingbase> pool) {
  // The old chain must be handed to the new pool first, as assigning `releasedpools_` would
  // otherwise destroy it.
  pool->nextdoomed = std::move(releasedpools_);
  releasedpools_ = std::move(pool);
}

}  // namespace tempera
