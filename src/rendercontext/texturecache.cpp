/*
 * Keeps textures and descriptions in two tables of recently used slots, each with a map from id to
 * slot and a list in order of use. A lookup that misses asks the host and then searches the table
 * again. Storing a texture smooths its image into the part of the atlas that belongs to the slot.
 * Lookups mark textures that scroll; animate moves the marked ones and clears the mark.
 */
#include "rendercontext/texturecache.h"

#include <cstddef>

#include "runtime/checks.h"
#include "util/bytes.h"
#include "util/colour.h"

namespace tempera {
namespace {

constexpr int texelcount = texturesize * texturesize;

// Sums over texels that are not 0, in 16-bit fields: their number, red, green and blue.
using texelsum = uint64_t;

texelsum tosum(uint32_t texel) {
  // Nine texels add up to at most 9 * 255 = 2295 in a field, so no field carries into the next.
  return texelsum(texel != 0) << 48 | texelsum(redof(texel)) << 32 | greenof(texel) << 16 |
         blueof(texel);
}

uint32_t average(texelsum sum) {
  const auto field = [&](int index) { return int(uint16_t(sum >> 16 * index)); };
  const int count = field(3);
  return count == 0 ? 0 : argb(0, field(2) / count, field(1) / count, field(0) / count);
}

// The sum of `at` over a row or column position and its neighbours.
template <class At>
texelsum window(int position, bool repeat, At at) {
  constexpr int last = texturesize - 1;
  texelsum sum = at(position);
  // As texturesize is a power of two, the mask turns -1 into 127 and, below, 128 into 0.
  if (repeat || position > 0) sum += at((position - 1) & last);
  if (repeat || position < last) sum += at((position + 1) & last);
  return sum;
}

// A 3 x 3 box filter that leaves transparent texels out, and alpha as it is.
void smooth(std::span<const uint32_t> image, const textureinfo& info, uint32_t* out) {
  for (int v = 0; v < texturesize; ++v) {
    std::array<texelsum, texturesize> columns;
    for (int u = 0; u < texturesize; ++u) {
      // The rows are summed once per column here, so that the second pass adds up at most three
      // sums for a texel.
      columns[u] =
          window(v, info.repeatv, [&](int row) { return tosum(image[row * texturesize + u]); });
    }
    for (int u = 0; u < texturesize; ++u) {
      const uint32_t texel = image[v * texturesize + u];
      const texelsum sum = window(u, info.repeatu, [&](int column) { return columns[column]; });
      out[v * texturepitch + u] =
          texel == 0 && !info.opaque ? 0 : (texel & alphamask) | average(sum);
    }
  }
}

}  // namespace

template <class Value>
texturecache::slottable<Value>::slottable() {
  fillelements(std::span(map_), noslot);
  for (slot& each : slots_) byuse_.append(each);
}

template <class Value>
Value* texturecache::slottable<Value>::use(uint16_t id) {
  if (!contains(id)) return nullptr;
  slot& found = slots_[map_[id]];
  if (&found != &byuse_.last()) byuse_.append(found);
  return &found.value;
}

template <class Value>
Value& texturecache::slottable<Value>::claim(uint16_t id) {
  // A second slot for the same id would outlive its map entry and, once reused, clear the live one.
  slot& taken = contains(id) ? slots_[map_[id]] : byuse_.first();
  // Cleared before the new entry is written, or a slot that already holds this id would lose it.
  map_[taken.id] = noslot;
  taken.id = id;
  map_[id] = uint8_t(&taken - slots_.data());
  // Stored ahead of a lookup, it must not be the next to make room.
  byuse_.append(taken);
  return taken.value;
}

texturecache::texturecache(contexthost& host)
    : host_(host),
      atlas_(std::make_unique_for_overwrite<uint32_t[]>(size_t(slotcount) * texturesize *
                                                        texturepitch)) {
  for (int slot = 0; slot < slotcount; ++slot) {
    records_[slot].pixels = &atlas_[size_t(slot) * texturesize * texturepitch];
  }
}

const texturerecord* texturecache::get(uint16_t id) {
  if (id == notexture || !(records_.contains(id) || host_.requesttexture(id))) return nullptr;
  // Searched again after the request, so that an id the host did not store gives null.
  texturerecord* record = records_.use(id);
  if (record != nullptr && (record->info.uspeed != 0 || record->info.vspeed != 0)) {
    record->animated = true;
  }
  return record;
}

const textureinfo* texturecache::getinfo(uint16_t id) {
  if (id == notexture) return nullptr;
  // With the id present, get does not call the host, but it does mark a scrolling texture for
  // animate.
  if (records_.contains(id)) return &get(id)->info;
  return infos_.contains(id) || host_.requesttextureinfo(id) ? infos_.use(id) : nullptr;
}

void texturecache::store(uint16_t id, const textureinfo& info, std::span<const uint32_t> image) {
  // Checked before claim, so that an image of the wrong length evicts nothing.
  requirelength("image", image, texelcount);
  texturerecord& record = records_.claim(id);
  record.info = info;
  record.uscroll = record.vscroll = 0;
  smooth(image, info, record.pixels);
}

void texturecache::storeinfo(uint16_t id, const textureinfo& info) { infos_.claim(id) = info; }

void texturecache::animate(int32_t time) {
  constexpr int ticklength = 20;
  // A texel is 65536 / 128 = 512 units. At 1000 ms the tick is 50, and a speed of 2 scrolls by 100
  // * 511.9921875 = 51199.21875, just short of 100 whole texels.
  constexpr float texelstep = 512 - 1.0F / 128;
  const int tick = time / ticklength % texturesize;
  for (int slot = 0; slot < slotcount; ++slot) {
    texturerecord& record = records_[slot];
    if (!record.animated) continue;
    record.uscroll = float(record.info.uspeed * tick) * texelstep;
    record.vscroll = float(record.info.vspeed * tick) * texelstep;
    record.animated = false;
  }
}

}  // namespace tempera
