/*
 * Draws one built tile. drawtile makes room for its vertices and runs a tiledrawer, which projects
 * them all, then opens each visible triangle into the shared triangle setup and fills it. Fog
 * takes one of two paths: depth fog is worked out for each draw, with point lights and shadows,
 * while height fog uses the factors that the build left in the alpha of the corner colours. The
 * setup is reused from triangle to triangle, so what one triangle may leave unset has to be reset
 * for the next.
 */
#include <algorithm>
#include <array>
#include <span>

#include "ground/ground.h"
#include "matrix/batch.h"
#include "renderer/corners.h"
#include "renderer/fillerchoice.h"
#include "renderer/renderer.h"
#include "util/colour.h"

namespace tempera {
namespace {

constexpr uint8_t specialtransparency = 100;

// The depth over which height fog comes to lift a vertex in full, and then to hide a tile.
constexpr float heightfogband = 255;

// Draws vertices that lie in height fog up toward its surface as they near the far distance.
void liftfogged(const rendercontext& context, std::span<const vector4> vertices,
                std::span<projectedvertex> transformed) {
  for (size_t i = 0; i < vertices.size(); ++i) {
    vector4& point = transformed[i].point;
    // With far at 5000 and a fog range of 500, the lift starts at depth 4500. At 4627.5 the share
    // is half the band, so the point rises by half its w.
    const float share = std::min(point.z - (context.far - context.fogrange), heightfogband);
    if (share > 0) point.y -= vertices[i].w * share * (1 / heightfogband);
  }
}

int weightat(const tilelight& share, groundpoint within, int tileshift) {
  const auto between = [=](int16_t from, int16_t to, int32_t position) {
    // The step is cut to 16 bits: from 100 to 200, at 32 of 128, it gives 125.
    return int16_t(from + ((to - from) * int16_t(position) >> tileshift));
  };
  const auto& corners = share.weights;
  const int weight = between(between(corners[0], corners[1], within.x),
                             between(corners[3], corners[2], within.x), within.z);
  // An intensity of 256 leaves the weight as it is, and 128 turns 125 into 62.
  return int16_t(weight * share.light->intensity >> 8);
}

}  // namespace

// One draw of a tile. A texture lookup may move the tile's arrays, so each triangle is copied first
// and the rest is read afterwards.
class tiledrawer {
 public:
  tiledrawer(ground& owner, tile& drawn, groundpoint at, renderer& into)
      : ground_(owner),
        context_(owner.context()),
        tile_(drawn),
        at_(at),
        setup_(into.setup),
        projected_(into.vertexscratch.span().first(drawn.vertices.count())),
        heightfog_(context_.heightfog) {}

  void draw();

 private:
  bool project();
  bool open(const tiletriangle& triangle);
  void drawtriangle(const tiletriangle& triangle);
  void drawtriangleheightfog(const tiletriangle& triangle);
  uint32_t pointlit(const tilecorner& corner, sideclass side) const;
  fogfactors depthfog(const tiletriangle& triangle) const;
  void fillwithfog();
  void fill(trianglekind kind, groundstages stages);

  ground& ground_;
  const rendercontext& context_;
  tile& tile_;
  const groundpoint at_;
  trianglesetup& setup_;
  const std::span<projectedvertex> projected_;
  const bool heightfog_;

  // Of the triangle last opened; null when it is drawn untextured.
  const textureinfo* texture_ = nullptr;
};

// The shadow texture is brought up to date once, before the triangles that sample it. Triangles
// from visiblecount on are not drawn.
void tiledrawer::draw() {
  if (!project()) return;
  if (ground_.shadowmap_) ground_.shadowmap_->updateshadowtexture(at_, tile_.shadow);
  for (int i = 0; i < tile_.visiblecount; ++i) {
    const tiletriangle triangle = tile_.triangles[i];
    if (!open(triangle)) continue;
    heightfog_ ? drawtriangleheightfog(triangle) : drawtriangle(triangle);
  }
}

// False when the tile is dropped. One that crosses the near distance is, for it is never clipped.
bool tiledrawer::project() {
  const matrix camera = context_.camera();
  const projection view = context_.clipprojection();
  const std::span<const vector4> vertices = tile_.vertices.span();
  // Without height fog one pass transforms and projects. With it the two are split, because the
  // lift has to change y in camera space before the division by depth.
  if (!heightfog_) return !transformprojectpoints(camera, vertices, projected_, view);

  if (transformpoints(camera, vertices, projected_, view.near)) return false;
  liftfogged(context_, vertices, projected_);
  projectpoints(projected_, view);
  // Lifting goes on for a band past the far distance, so the tile goes only when all four corners
  // are beyond that: with far at 5950, deeper than 6205.
  return !std::ranges::all_of(projected_.first(tilecornercount), [&](const projectedvertex& each) {
    return each.point.z > context_.far + heightfogband;
  });
}

// Puts the corners and textures into the setup; false when the triangle cannot be seen.
bool tiledrawer::open(const tiletriangle& triangle) {
  const projectedvertex& a = projected_[triangle.corners[0].vertex];
  const projectedvertex& b = projected_[triangle.corners[1].vertex];
  const projectedvertex& c = projected_[triangle.corners[2].vertex];
  if (isoffscreen(a, b, c, float(drawbuffer.width())) || !isfrontfacing(a, b, c)) return false;

  texture_ = nullptr;
  bool complete = true;
  for (int i = 0; i < triangle.texturecount(); ++i) {
    const tiletexture& texture = triangle.textures[i];
    const texturerecord* record = context_.findtexture(texture.id);
    complete &= record != nullptr;
    if (record == nullptr) continue;
    if (i == 0) texture_ = &record->info;
    setup_.textures[i] = {record->pixels, texture.scale, {texture.uoffset, texture.voffset}};
  }
  // One missing texture makes the whole triangle untextured, even if the others were found and put
  // into the setup.
  if (!complete) texture_ = nullptr;

  for (int i = 0; i < 3; ++i) {
    const tilecorner& corner = triangle.corners[i];
    setup_.corners[i] = cornerat(projected_[corner.vertex], corner.colour);
    setup_.corners[i].u = corner.u;
    setup_.corners[i].v = corner.v;
  }
  // Cleared for each triangle, or one without blend vertices would inherit those of the triangle
  // before it.
  setup_.blendcorners.reset();
  if (triangle.blendvertices) {
    std::array<screenpoint, 3>& whole = setup_.blendcorners.emplace();
    for (int i = 0; i < 3; ++i) {
      const projectedvertex& vertex = projected_[(*triangle.blendvertices)[i]];
      whole[i] = {vertex.screenx, vertex.screeny};
    }
  }
  return true;
}

void tiledrawer::drawtriangle(const tiletriangle& triangle) {
  const fogfactors factors = depthfog(triangle);
  // mostfog is the low end of the scale, so a maximum equal to it means that all three corners are
  // fully fogged, and light and texture can be skipped.
  if (std::ranges::max(factors) == mostfog) return fillwithfog();
  const bool fog = std::ranges::min(factors) != leastfog;

  for (int i = 0; i < 3; ++i) {
    uint32_t& colour = setup_.corners[i].colour;
    // Replaces the colour and so must come before the fog is mixed in, or the fog would be lost.
    if (!tile_.lights.empty()) colour = pointlit(triangle.corners[i], triangle.side);
    if (fog && texture_ == nullptr) {
      // A factor of leastfog mixes in nothing. Textured triangles skip this and get their factors
      // through setvertexcolours.
      colour = blendcolour(colour, context_.fogcolour, leastfog - factors[i]);
    }
  }
  if (texture_ == nullptr) return fill(trianglekind::untextured, {});

  const groundstages stages{.shadow = !tile_.shadow.shadowblock.isnull(),
                            .alpha = ground_.isspecial(*texture_),
                            .fog = fog};
  if (stages.shadow) setup_.shadow = ground_.shadowmap_->patchof(tile_.shadow);
  if (stages.alpha) setalphaweights(setup_, specialtransparency);
  if (stages.fog) setvertexcolours(setup_, factors);
  fill(triangle.kind, stages);
}

// The corner colours have had their fog factors since the build. No lights, shadow or translucency.
void tiledrawer::drawtriangleheightfog(const tiletriangle& triangle) {
  // The alpha holds the factor halved by the build, hence the halved limit.
  const auto isdrowned = [](const tilecorner& each) { return alphaof(each.colour) <= mostfog / 2; };
  if (std::ranges::all_of(triangle.corners, isdrowned)) return fillwithfog();
  fill(texture_ == nullptr ? trianglekind::untextured : triangle.kind, {.fog = true});
}

uint32_t tiledrawer::pointlit(const tilecorner& corner, sideclass side) const {
  const heightgrid& grid = ground_.heights_;
  const groundpoint within = grid.withintile(at_, tile_.vertices[corner.vertex]);
  const std::array unlit{redof(corner.colour), greenof(corner.colour), blueof(corner.colour)};
  std::array lit = unlit;
  for (const tilelight& share : tile_.lights.span()) {
    // A light that covers one side of a split tile must not reach triangles on the other.
    if (share.cover != sideclass::whole && share.cover != side) continue;
    const int weight = weightat(share, within, grid.tileshift);
    const uint32_t colour = share.light->colour;
    const std::array channels{redof(colour), greenof(colour), blueof(colour)};
    // Each light scales the unlit colour and not the running sum, so lights add up in any order. A
    // channel of 100 with weight 128 and light 255 gains 49. Clamping waits until the end.
    for (int i = 0; i < 3; ++i) lit[i] += unlit[i] * weight * channels[i] >> 16;
  }
  return argb(0, clampchannel(lit[0]), clampchannel(lit[1]), clampchannel(lit[2]));
}

fogfactors tiledrawer::depthfog(const tiletriangle& triangle) const {
  const auto isinfog = [&](const tilecorner& corner) {
    return projected_[corner.vertex].point.z > context_.far - context_.fogrange;
  };
  fogfactors factors{leastfog, leastfog, leastfog};
  // When no corner is past the start of the fog, all three factors stay at leastfog and none is
  // computed.
  if (context_.fogrange > 0 && std::ranges::any_of(triangle.corners, isinfog)) {
    for (int i = 0; i < 3; ++i) {
      factors[i] = depthfogfactor(projected_[triangle.corners[i].vertex], context_.far);
    }
  }
  return factors;
}

void tiledrawer::fillwithfog() {
  // The flat filler needs only the colour of the first corner.
  setup_.corners[0].colour = context_.fogcolour;
  dispatch(fillers().flattriangle, setup_);
}

void tiledrawer::fill(trianglekind kind, groundstages stages) {
  setfogcolour(setup_, context_.fogcolour);
  switch (kind) {
    case trianglekind::triremap:
      return rasterizerdispatch_triremap(setup_, stages);
    case trianglekind::triclamp:
      return rasterizerdispatch_triclamp(setup_, stages);
    case trianglekind::remap:
      return rasterizerdispatch_remap(setup_, stages);
    case trianglekind::clamp:
      return rasterizerdispatch_clamp(setup_, stages);
    default:
      // Untextured triangles end here, and the stages do not reach this filler, so their fog must
      // already be in the corner colours.
      return dispatch(fillers().gouraudtriangle, setup_);
  }
}

void ground::drawtile(renderer& into, groundpoint at) {
  tile* drawn = findtile(at);
  if (drawn == nullptr || drawn->visiblecount == 0) return;
  // Must precede the tiledrawer, whose constructor takes a span of this many vertices from the
  // scratch space.
  into.requirevertexcapacity(drawn->vertices.count());
  tiledrawer(*this, *drawn, at, into).draw();
}

}  // namespace tempera
