/*
 * The fixture plays the host: on a miss the cache calls back, and the callback stores the texture
 * or description and returns true. Each callback logs its id, so the tests can tell a hit from a
 * miss by what was requested. Some tests replace the callbacks to refuse, or to answer only by
 * half. The last test checks the stored pixels against a plain version of the smoothing.
 */
#include "rendercontext/texturecache.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/stage.h"

namespace tempera {
namespace {

struct TextureCache : testing::Test, stage {
  TextureCache() {
    host.ontexture = [this](uint16_t id) {
      requests.push_back(id);
      // Marks the texture with its id in the top byte, which smoothing leaves alone. Only ids up
      // to 255 can be told apart this way.
      image[0] = id << 24;
      cache.store(id, info, image);
      return true;
    };
    host.oninfo = [this](uint16_t id) {
      requests.push_back(-id);
      cache.storeinfo(id, info);
      return true;
    };
  }

  texturecache& cache = *context.textures();
  textureinfo info{};
  std::vector<uint32_t> image = std::vector<uint32_t>(128 * 128);
  std::vector<int> requests;  // negative for a description
};

TEST_F(TextureCache, TheLeastRecentlyUsedEntryMakesRoom) {
  for (int id = 1; id <= 200; ++id) {
    cache.get(id);
    cache.getinfo(1000 + id);
  }
  requests.clear();
  // Reading backwards leaves 200 as the least recently used texture, until the getinfo below
  // refreshes it and 199 takes its place. So 255 pushes out 199, and asking for 199 again pushes
  // out 197, not 198, which was just used. Likewise 2000 pushes out description 1002, because 1001
  // was refreshed. The id 0xFFFF is never requested.
  for (int id = 200; id >= 1; --id) ASSERT_EQ(cache.get(id)->pixels[0] >> 24, uint32_t(id));
  cache.getinfo(200);  // answered by the texture, which it keeps alive
  cache.getinfo(1001);
  for (const int id : {255, 200, 198, 199, 0xFFFF}) cache.get(id);
  for (const int id : {2000, 1001, 1003, 1002, 0xFFFF}) cache.getinfo(id);
  EXPECT_EQ(requests, (std::vector{255, 199, -2000, -1002}));
}

// Java may store textures before any lookup asks for them, and store one id more than once.
TEST_F(TextureCache, StoresAheadOfUseKeepTheirPlaces) {
  // The host refuses, so a lookup can't quietly refill the cache and held() shows what was really
  // kept.
  host.ontexture = host.oninfo = [](uint16_t) { return false; };
  constexpr int described = 30000;  // the ids of the descriptions that have no texture
  const auto store = [&](int id) {
    // The only texel that isn't 0 is averaged with nothing but itself, so it comes back unchanged.
    image[0] = uint32_t(id) << 20;
    cache.store(id, info, image);
    info.tint = uint8_t(id);
    cache.storeinfo(id + described, info);
  };
  const auto held = [&](int id) {
    const texturerecord* record = cache.get(id);
    const textureinfo* description = cache.getinfo(id + described);
    return record != nullptr && record->pixels[0] == uint32_t(id) << 20 && description != nullptr &&
           description->tint == uint8_t(id);
  };
  struct storing {
    std::vector<int> ids;
    std::vector<int> kept;
  };
  for (const auto& [ids, kept] : {
           storing{{10, 11, 12}, {10, 11, 12}},
           {{10, 10, 11, 12}, {10, 11, 12}},
           {{3, 3}, {3}},
       }) {
    for (const int id : ids) store(id);
    for (const int id : kept) EXPECT_TRUE(held(id)) << id;
  }
  // A second store of 10 takes its own slot again, so 199 others leave it alone.
  store(10);
  store(10);
  // The loop above also left 11, 12 and 3 behind, so these 199 must push out those three and leave
  // 10 in place.
  for (int id = 1000; id < 1199; ++id) store(id);
  EXPECT_TRUE(held(10));
  EXPECT_TRUE(held(1000));
  store(2000);  // makes room with the least recently used, which 10 no longer is
  EXPECT_TRUE(held(10));
  EXPECT_FALSE(held(1001));
}

TEST_F(TextureCache, AnAnswerNeedsBothTrueAndAStore) {
  host.ontexture = host.oninfo = [](uint16_t) { return true; };
  EXPECT_EQ(cache.get(1), nullptr);
  EXPECT_EQ(cache.getinfo(1), nullptr);
  host.ontexture = [this](uint16_t id) {
    cache.store(id, info, image);
    return false;
  };
  EXPECT_EQ(cache.get(1), nullptr);
}

TEST_F(TextureCache, OnlyTexturesInUseScroll) {
  info.uspeed = 1;
  info.vspeed = -3;
  // A tick is 20 units of time, cut towards zero, and the count wraps at 128: 39 gives 1, 255
  // ticks give 127 and 256 give 0.
  for (const auto& [time, ticks] : {std::pair{39, 1}, {-20, -1}, {20 * 255, 127}, {20 * 256, 0}}) {
    const texturerecord* record = cache.get(7);
    cache.animate(time);
    // The first animate used up the mark that get() had set, so this one must leave the scroll as
    // it was.
    cache.animate(999);
    EXPECT_EQ(record->uscroll, ticks * 511.9921875F);
    EXPECT_EQ(record->vscroll, ticks * -3 * 511.9921875F);
  }
}

uint32_t smoothed(const std::vector<uint32_t>& image, const textureinfo& info, int u, int v) {
  const uint32_t own = image[v * 128 + u];
  uint32_t count = 0, red = 0, green = 0, blue = 0;
  for (int y = v - 1; y <= v + 1; ++y) {
    for (int x = u - 1; x <= u + 1; ++x) {
      if ((!info.repeatu && (x < 0 || x > 127)) || (!info.repeatv && (y < 0 || y > 127))) continue;
      const uint32_t texel = image[(y + 128) % 128 * 128 + (x + 128) % 128];
      // Holes add nothing to the sums, so leaving them out of the count is enough to keep them out
      // of the average.
      count += texel != 0;
      red += texel >> 16 & 255;
      green += texel >> 8 & 255;
      blue += texel & 255;
    }
  }
  // An opaque texture has its holes filled from their neighbours, others keep them. The test for 0
  // also guards the divisions below.
  if (count == 0 || (own == 0 && !info.opaque)) return 0;
  return (own & 0xFF000000) | red / count << 16 | green / count << 8 | blue / count;
}

TEST_F(TextureCache, SmoothingAveragesTheTexelsThatAreNotHoles) {
  std::mt19937 random(1);
  for (uint32_t& texel : image) texel = random() % 3 == 0 ? random() : 0;
  for (int flags = 0; flags < 8; ++flags) {
    info.opaque = flags & 1;
    info.repeatu = flags & 2;
    info.repeatv = flags & 4;
    // The flags double as the id, so each combination is loaded anew. The lookup must come before
    // smoothed(), since the host's callback writes image[0].
    const uint32_t* texels = cache.get(flags)->pixels;
    for (int v = 0; v < 128; ++v) {
      for (int u = 0; u < 128; ++u) {
        ASSERT_EQ(texels[v * texturepitch + u], smoothed(image, info, u, v))
            << flags << ": " << u << "," << v;
      }
    }
  }
}

}  // namespace
}  // namespace tempera
