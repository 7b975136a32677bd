/*
 * Adds and removes point lights and scales their intensities. addlight takes a slot from the free
 * list and passes each covered tile to lighttile, which weighs the light at the tile's corners and
 * stores a tilelight there. That entry points at the slot, so removelight has to clear it from the
 * tiles before the slot is used again.
 */
#include <algorithm>
#include <cmath>

#include "ground/ground.h"
#include "ground/splitground.h"
#include "util/arithmetic.h"

namespace tempera {
namespace {

constexpr float fullweight = 256;

// The tiles that a light reaches along one axis, on the ground or not.
struct tilerange {
  // In 64 bits, so that the sums cannot overflow. Centre 300 and reach 200 with tiles of 128 give
  // 100 >> 7 = 0 to 500 >> 7 = 3, so 4 tiles; a negative reach can give none.
  tilerange(int64_t centre, int32_t reach, int tileshift)
      : first((centre - reach) >> tileshift),
        count(std::clamp<int64_t>(((centre + reach) >> tileshift) - first + 1, 0, INT32_MAX)) {}

  int64_t first;
  int64_t count;
};

// From 0 to 256. The doubling saturates the near part: a light straight above flat ground gives
// 256 at half its reach (0.75 * 2, capped) and 97 at 0.9 of it (0.19 * 2 * 256).
int16_t lightweight(intvector light, intvector corner, vector3 normal, int32_t reach) {
  const auto offset = [&](int axis) {
    return double(int32_t(wrapping(light[axis]) - corner[axis]));
  };
  const double dx = offset(0);
  const double dy = offset(1);
  const double dz = offset(2);
  const auto distance = float(std::sqrt(dz * dz + dy * dy + dx * dx));
  const vector3 direction{float(dx) / distance, float(dy) / distance, float(dz) / distance};
  const float share = distance / float(reach);

  // In this order of arguments a NaN, as at the light's own position, gives 0.
  const float attenuation = std::max(0.0F, 1 - share * share);
  const float lambert = std::max(0.0F, dot(normal, direction));
  return int16_t(std::min(1.0F, lambert * attenuation * 2) * fullweight);
}

}  // namespace

void tilelights::add(const tilelight& light) {
  // A full list drops the light without notice.
  if (count_ < slots_.size()) slots_[count_++] = light;
}

void tilelights::remove(const pointlight& light) {
  const std::span used(slots_.data(), count_);
  const auto isit = [&](const tilelight& entry) { return entry.light == &light; };
  count_ = std::remove_if(used.begin(), used.end(), isit) - used.begin();
}

void ground::addlight(const lightshape& shape) {
  if (freelights_.empty()) return;
  const auto reach = int32_t(wrapping(shape.radius) - heights_.tilesize() / 2);
  const tilerange columns(shape.position[0], reach, heights_.tileshift);
  const tilerange rows(shape.position[2], reach, heights_.tileshift);
  // Checked before a slot is taken, so a refused cover leaves the lists alone.
  const auto cover = requirelength("cover", shape.cover, columns.count * rows.count);

  pointlight& light = freelights_.first();
  activelights_.append(light);
  light.id = shape.id;
  light.colour = shape.colour;
  for (int64_t i = 0; i < std::ssize(cover); ++i) {
    // The cover runs along x first: with 4 columns, entry 6 is column 2 of row 1.
    const groundpoint at{int32_t(columns.first + i % columns.count),
                         int32_t(rows.first + i / columns.count)};
    if (cover[i] != 0) lighttile(at, light, shape.position, reach, cover[i]);
  }
}

void ground::lighttile(groundpoint at, const pointlight& light, intvector position, int32_t reach,
                       int32_t cover) {
  tile* target = findtile(at);
  if (target == nullptr) return;
  tilelight share{.light = &light, .weights = {}, .cover = sideclass(cover)};
  for (int i = 0; i < tilecornercount; ++i) {
    const groundpoint vertex{at.x + cornerx[i], at.z + cornerz[i]};
    const groundpoint world = heights_.worldposition(vertex);
    share.weights[i] = lightweight(position, {world.x, heights_[vertex], world.z},
                                   normalheights_.normal(vertex), reach);
  }
  // A light that reaches no corner must not use up one of the tile's entries.
  if (std::ranges::max(share.weights) == 0) return;

  // A tile's first light decides the diagonal for all that join it.
  if (target->lights.empty() && cover != int(sideclass::whole)) {
    const bool falling =
        cover == int(sideclass::belowfalling) || cover == int(sideclass::abovefalling);
    splitground(*target, falling ? diagonal::falling : diagonal::rising, heights_, at, pool());
  }
  target->lights.add(share);
}

void ground::removelight(int32_t id) {
  pointlight* newest = nullptr;
  for (pointlight& light : activelights_) {
    // No early exit: the list runs oldest first, so the last match is the newest.
    if (light.id == id) newest = &light;
  }
  if (newest == nullptr) return;
  freelights_.append(*newest);
  for (const auto& each : tiles_.span()) {
    if (each) each->lights.remove(*newest);
  }
}

void ground::setlightintensities(const optionalspan<float>& intensities) {
  int count = 0;
  for ([[maybe_unused]] const pointlight& light : activelights_) ++count;
  auto next = requirelength("intensities", intensities, count).begin();
  for (pointlight& light : activelights_) {
    // Capped at 256, which stands for 1.0; 0.5 gives 128.
    light.intensity = int16_t(trunctoint(std::min(*next++, 1.0F) * fullweight));
  }
}

}  // namespace tempera
