/*
 * Builds the contests of fills and sprites against pixman and SDL2. Each side supplies a placing,
 * which draws once at a given x and y; everywhere turns it into a drawing that repeats it at 16
 * places, and entries collects the results as contests. Both peers wrap the screen's own pixels,
 * so no contest here needs an upload or download. The drawings share ownership of their images and
 * outlive entries, but the screen must outlive them.
 */
#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "contest.h"
#include "rendercontext/primitives.h"
#include "sprite/sprite.h"
#include "util/colour.h"

// The 2D contests. A peer gets each image in the form that it draws fastest, made beforehand.
namespace tempera::bench {
namespace {

using image = std::vector<uint32_t>;
using placing = std::function<void(int x, int y)>;

constexpr int side = 200;
constexpr int scaledside = 330;
constexpr int fillwidth = 400;
constexpr int fillheight = 300;
constexpr int places = 16;

// A sprite turned by 30 degrees has its top left corner `turnedleft` into a square of `turnedside`.
constexpr float sine = 0.5F;
constexpr float cosine = std::numbers::sqrt3_v<float> / 2;
constexpr float turnedleft = side * sine;
// 200 * (0.5 + 0.866) is 273.2, rounded up to 274, the side of the square that encloses the turned
// sprite.
constexpr int turnedside = int(side * (sine + cosine)) + 1;

// Draws all over the screen, at every alignment.
drawing everywhere(const placing& draw) {
  return [=] {
    for (int i = 0; i < places; ++i) {
      // The remainders keep x below 624 and y below 438, so the widest item (400) and the tallest
      // (330) stay on the screen. For i = 3 they give 831 % 624 = 207 and 519 % 438 = 81.
      draw(i * 277 % (screenwidth - fillwidth), i * 173 % (screenheight - scaledside));
    }
  };
}

// Palette indices, of which 30% are 0, in runs of 1 to 16.
std::vector<uint8_t> holedindices() {
  std::vector<uint8_t> indices;
  while (indices.size() < size_t(side) * side) {
    // Decided once for a whole run. Other runs draw from 1 to 255, so index 0 marks holes alone.
    const bool hole = between(1, 100) <= 30;
    for (int run = between(1, 16); run > 0; --run) indices.push_back(hole ? 0 : between(1, 255));
  }
  // The last run may overshoot by up to 15.
  indices.resize(size_t(side) * side);
  return indices;
}

// pixman's OVER expects colours already multiplied by their alpha. The division rounds down:
// channel 200 at alpha 128 becomes 25600 / 255 = 100. The argument is a copy, so the caller's
// image stays as it was.
image premultiplied(image pixels) {
  for (uint32_t& pixel : pixels) {
    const int alpha = alphaof(pixel);
    pixel = withalpha(maprgb([=](int channel) { return channel * alpha / 255; }, pixel), alpha);
  }
  return pixels;
}

// Keeps the screen both as a bare pointer, which pixman_fill takes, and as an image, which
// compositing takes. Handles free their image when the last drawing that uses it goes.
class pixmanpeer {
 public:
  using handle = std::shared_ptr<pixman_image_t>;

  explicit pixmanpeer(screen& on)
      : pixels_(on.pixels.data()), target_(create(screenwidth, screenheight, pixels_)) {}

  // The transform leads from a place in the target back to a texel, the inverse of how the sprite
  // is moved. The image must hold side * side pixels.
  static handle source(const image& pixels, const pixman_f_transform_t* totexels = nullptr) {
    handle made = create(side, side, nullptr);
    std::ranges::copy(pixels, pixman_image_get_data(made.get()));
    if (totexels != nullptr) {
      pixman_transform_t fixed;
      pixman_transform_from_pixman_f_transform(&fixed, totexels);
      pixman_image_set_transform(made.get(), &fixed);  // the filter is nearest by default
    }
    return made;
  }

  static handle solid(uint32_t colour) {
    // Widens 8 bits to 16: 255 * 257 is 65535, and 128 becomes 32896. The colour must be
    // premultiplied by the caller.
    const auto wide = [&](auto channelof) { return uint16_t(channelof(colour) * 257); };
    const pixman_color_t channels{wide(redof), wide(greenof), wide(blueof), wide(alphaof)};
    return {pixman_image_create_solid_fill(&channels), pixman_image_unref};
  }

  placing fill(uint32_t colour) const {
    return [=, pixels = pixels_](int x, int y) {
      // The stride here counts 32-bit words, while create passes one in bytes.
      pixman_fill(pixels, screenwidth, 32, x, y, fillwidth, fillheight, colour);
    };
  }

  placing composite(pixman_op_t op, const handle& from, int width = side, int height = side) const {
    return [=, to = target_](int x, int y) {
      pixman_image_composite32(op, from.get(), nullptr, to.get(), 0, 0, 0, 0, x, y, width, height);
    };
  }

 private:
  // With null pixels, pixman allocates the bits and frees them with the image. Otherwise it
  // borrows them, and they must outlive it.
  static handle create(int width, int height, uint32_t* pixels) {
    return {pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels, 4 * width),
            pixman_image_unref};
  }

  // Must be declared before target_, whose initialiser reads it.
  uint32_t* pixels_;
  handle target_;
};

// Its images keep straight alpha, unlike pixman's, since SDL2 multiplies by alpha as it blends.
class sdlpeer {
 public:
  using handle = std::shared_ptr<SDL_Surface>;

  explicit sdlpeer(screen& on)
      : target_(SDL_CreateRGBSurfaceWithFormatFrom(on.pixels.data(), screenwidth, screenheight, 32,
                                                   4 * screenwidth, SDL_PIXELFORMAT_RGB888),
                SDL_FreeSurface) {}

  static handle source(const image& pixels, SDL_BlendMode mode) {
    // Only blending needs the alpha channel. In a format without one, the other modes ignore the
    // alpha of the noise, so additive adds the full colours.
    const bool alpha = mode == SDL_BLENDMODE_BLEND;
    handle made = create(alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    std::ranges::copy(pixels, static_cast<uint32_t*>(made->pixels));
    SDL_SetSurfaceBlendMode(made.get(), mode);
    return made;
  }

  static handle source(const std::vector<uint8_t>& indices, const image& palette) {
    handle made = create(SDL_PIXELFORMAT_INDEX8);
    // One straight copy works because SDL2 pads rows to a multiple of four bytes, and 200 is one
    // already.
    std::ranges::copy(indices, static_cast<uint8_t*>(made->pixels));
    for (int i = 0; i < std::ssize(palette); ++i) {
      const auto byte = [&](auto channelof) { return uint8_t(channelof(palette[i])); };
      const SDL_Color colour{byte(redof), byte(greenof), byte(blueof), 255};
      SDL_SetPaletteColors(made->format->palette, &colour, i, 1);
    }
    return made;
  }

  // Surfaces have no translucent fill, so it is a blit.
  static handle veil(uint32_t colour) {
    handle made = create(SDL_PIXELFORMAT_RGB888, fillwidth, fillheight);
    SDL_FillRect(made.get(), nullptr, colour);
    // The veil's pixels have no alpha of their own, so the colour's alpha applies to the surface
    // as a whole.
    SDL_SetSurfaceAlphaMod(made.get(), alphaof(colour));
    SDL_SetSurfaceBlendMode(made.get(), SDL_BLENDMODE_BLEND);
    return made;
  }

  // Run-length encoded, where SDL2 can do that.
  static handle keyed(handle surface) {
    // Key 0 means index 0 in an 8-bit surface and pixel value 0 in a 32-bit one. The surface
    // passed in is itself changed.
    SDL_SetColorKey(surface.get(), SDL_TRUE, 0);
    SDL_SetSurfaceRLE(surface.get(), 1);
    return surface;
  }

  placing fill(uint32_t colour) const {
    return [=, to = target_](int x, int y) {
      const SDL_Rect area{x, y, fillwidth, fillheight};
      SDL_FillRect(to.get(), &area, colour);
    };
  }

  // At its own size, this is the plain blit.
  placing blit(const handle& from, int width = side, int height = side) const {
    return [=, to = target_](int x, int y) {
      // Made afresh at each call, since SDL_BlitScaled writes the clipped rectangle back into it.
      SDL_Rect area{x, y, width, height};
      SDL_BlitScaled(from.get(), nullptr, to.get(), &area);
    };
  }

 private:
  static handle create(SDL_PixelFormatEnum format, int width = side, int height = side) {
    return {SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, format), SDL_FreeSurface};
  }

  handle target_;
};

class entries {
 public:
  explicit entries(screen& on) : on_(on), pixman_(on), sdl_(on) {
    addfills();
    addalphasprites();
    addkeyedsprites();
  }

  std::vector<contest> contests;

 private:
  // `pixels` is for one placing, so a 200 x 200 sprite counts 40,000 * 16 = 640,000. An empty
  // placing leaves that peer out, and its column shows a dash.
  void add(const char* name, double floor, int pixels, const placing& ours, const placing& pixman,
           const placing& sdl) {
    contest made{name, floor, double(pixels) * places, everywhere(ours), {}};
    if (pixman) made.peers["pixman"] = everywhere(pixman);
    if (sdl) made.peers["SDL2"] = everywhere(sdl);
    contests.push_back(made);
  }

  template <class Sprite, class... Source>
  std::shared_ptr<Sprite> sprite(const Source&... source) const {
    return std::make_shared<Sprite>(on_.context, on_.pool, source..., side, side);
  }

  // The copied pointer keeps the sprite alive for as long as the drawing.
  static placing plain(const auto& sprite, int32_t blend) {
    return [=](int x, int y) { sprite->view().draw(x, y, {PBM_NONE, 0, blend}); };
  }

  void addfills() {
    // Holds the context by reference, so it must outlive the contests.
    const auto fill = [&context = on_.context](ink with) {
      return [=, &context](int x, int y) {
        fillrect(context, {x, y, fillwidth, fillheight}, with);
      };
    };
    constexpr uint32_t opaque = 0xFFC08040;
    constexpr uint32_t half = withalpha(opaque, 128);
    add("opaque fill, 400 x 300", 1, fillwidth * fillheight, fill({opaque, BM_REPLACE}),
        pixman_.fill(opaque), sdl_.fill(opaque));
    add("fill at alpha 128", 3, fillwidth * fillheight, fill({half, BM_TRANSPARENT}),
        pixman_.composite(PIXMAN_OP_OVER, pixmanpeer::solid(premultiplied({half})[0]), fillwidth,
                          fillheight),
        sdl_.blit(sdlpeer::veil(half), fillwidth, fillheight));
  }

  void addalphasprites() {
    const image pixels = noise(side * side);
    const auto ours = sprite<sprite_32>(arrayrows<uint32_t>{pixels, 0, side});
    // Premultiplies on the way in, so callers pass the same pixels as the other sides draw.
    const auto over = [&](const pixman_f_transform_t* totexels, int size) {
      return pixman_.composite(PIXMAN_OP_OVER, pixmanpeer::source(premultiplied(pixels), totexels),
                               size, size);
    };
    const auto sdl = [&](SDL_BlendMode mode, int size) {
      return sdl_.blit(sdlpeer::source(pixels, mode), size, size);
    };
    add("32-bit sprite, 200 x 200, replace", 0.95, side * side, plain(ours, BM_REPLACE),
        pixman_.composite(PIXMAN_OP_SRC, pixmanpeer::source(pixels)),
        sdl(SDL_BLENDMODE_NONE, side));
    add("32-bit sprite, blended", 2.7, side * side, plain(ours, BM_TRANSPARENT),
        over(nullptr, side), sdl(SDL_BLENDMODE_BLEND, side));
    add("32-bit sprite, additive", 1.2, side * side, plain(ours, BM_ADDITIVE),
        pixman_.composite(PIXMAN_OP_ADD, pixmanpeer::source(pixels)), sdl(SDL_BLENDMODE_ADD, side));

    static constexpr drawmodes blended{PBM_NONE, 0, BM_TRANSPARENT};
    const auto scaled = [=](int x, int y) {
      ours->view().drawscaled({x, y, scaledside, scaledside}, blended);
    };
    // 200 / 330 is about 0.606, which takes target position 165 back to texel 100.
    constexpr double shrink = double(side) / scaledside;
    const pixman_f_transform_t unscale{{{shrink, 0, 0}, {0, shrink, 0}, {0, 0, 1}}};
    add("32-bit sprite, blended, scaled to 330", 2, scaledside * scaledside, scaled,
        over(&unscale, scaledside), sdl(SDL_BLENDMODE_BLEND, scaledside));

    const auto turned = [=](float x, float y) {
      // The top left corner goes 100 to the right, so that the lower left one, 200 * 0.5 further
      // left, lands exactly on x.
      const corner top{x + turnedleft, y};
      ours->view().transformdraw(
          {top, {top.x + side * cosine, y + side * sine}, {x, y + side * cosine}}, blended);
    };
    // Undoes that turn: the top right corner, at (273.2, 100) in the square, gives u = 0.866 *
    // 173.2 + 0.5 * 100 = 200 and v = -0.5 * 173.2 + 0.866 * 100 = 0.
    const pixman_f_transform_t unturn{
        {{cosine, sine, -turnedleft * cosine}, {-sine, cosine, turnedleft * sine}, {0, 0, 1}}};
    // pixman goes over the whole enclosing square, where places outside the sprite read as
    // transparent, but the rate counts the sprite's own 40,000 pixels. SDL2 has no entry, as its
    // surface blits do not turn.
    add("32-bit sprite, blended, turned", 5, side * side, turned, over(&unturn, turnedside), {});
  }

  void addkeyedsprites() {
    image palette = noise(256);
    for (uint32_t& colour : palette) colour |= alphamask;
    // Must follow the loop, which would give this entry full alpha. At 0 it is the key for SDL2
    // and transparent for pixman.
    palette[0] = 0;
    const std::vector<uint8_t> indices = holedindices();
    image pixels;
    // Expands the same indices, so that the 24-bit and 8-bit contests draw one picture.
    for (const uint8_t index : indices) pixels.push_back(palette[index]);

    // These pixels need no premultiplying, because their alpha is either 0, with colour 0, or 255.
    add("24-bit sprite, 30% keyed out", 1, side * side,
        plain(sprite<sprite_24>(arrayrows<uint32_t>{pixels, 0, side}), BM_TRANSPARENT),
        pixman_.composite(PIXMAN_OP_OVER, pixmanpeer::source(pixels)),
        sdl_.blit(sdlpeer::keyed(sdlpeer::source(pixels, SDL_BLENDMODE_NONE))));
    add("8-bit sprite, 30% keyed out", 1, side * side,
        plain(sprite<sprite_8>(palette, arrayrows<uint8_t>{indices, 0, side}), BM_TRANSPARENT), {},
        sdl_.blit(sdlpeer::keyed(sdlpeer::source(indices, palette))));
  }

  screen& on_;
  pixmanpeer pixman_;
  sdlpeer sdl_;
};

}  // namespace

std::vector<contest> spritecontests(screen& on) { return entries(on).contests; }

}  // namespace tempera::bench
