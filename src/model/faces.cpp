#include "model/faces.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/lighting.h"
#include "rendercontext/drawbuffer.h"
#include "renderer/corners.h"
#include "renderer/fillerchoice.h"
#include "renderer/nearclip.h"
#include "sprite/textureview.h"
#include "util/arithmetic.h"
#include "util/colour.h"

namespace tempera {
namespace {

constexpr float third = 1.0F / 3;
constexpr int32_t noeffect = -1;

// What turns coordinates and scroll offsets of the wrap fillers' units into a filler's own. A
// texture's width is 128 texels to a wrap filler and 127 to the others, which end on its last.
struct faceunits {
  float coordinates;
  float scroll;
};
constexpr faceunits wrapped{1, 1};
constexpr faceunits clamped{float(lasttexel) / (texturesize * wrapunits),
                            float(clampunits) / wrapunits};

// The kind of texture that point lights leave alone, except in fog.
constexpr uint8_t unlitkind = 6;

// Whether a triangle in camera space turns its front to the eye.
bool faceseye(vector3 a, vector3 b, vector3 c) { return dot(b, cross(a - b, c - b)) > 0; }

// The same in a parallel view, whose eye lies infinitely far back along the axis: as the corners
// wind on the screen, which scales each axis by its own sign.
bool facesaxis(vector3 a, vector3 b, vector3 c, const projection& view) {
  return cross(a - b, c - b).z * (view.scalex * view.scaley) > 0;
}

// One model draw. A texture lookup may move the model's arrays, so they are only ever indexed. It
// may also change the context, so what the projection went by is kept here.
class facepipeline {
 public:
  facepipeline(const model& mesh, renderer& scratch, const drawrequest& request,
               const modelinview& seen)
      : mesh_(mesh),
        scratch_(scratch),
        setup_(scratch.setup),
        context_(scratch.context()),
        request_(request),
        seen_(seen),
        view_(context_.clipprojection()),
        haseffects_(mesh.effects.count() > 0),
        anybefore_(projectvertices()) {}

  void run() {
    if (haseffects_) assigneffects();
    depthrange depths = seen_.depths;
    if (request_.withparticles) scratch_.particles.project(context_, depths);

    depthsort& sort = scratch_.sort;
    sort.begin(depths);
    if (!insertfaces()) {
      sort.begin(currentdepths(), true);
      if (!insertfaces()) return;
    }
    const int firstparticle = scratch_.facecapacity;
    if (request_.withparticles) scratch_.particles.insertinto(sort, firstparticle, view_.near);

    for (const auto& entry : mesh_.facepriorities.isnull() ? sort.bydepth() : sort.bypriority()) {
      if (entry.item >= firstparticle) {
        scratch_.particles.drawparticle(context_, entry.item - firstparticle);
      } else {
        drawface(entry.item);
      }
    }
  }

 private:
  // Projection and selection.

  bool projectvertices() const {
    const auto points = mesh_.drawnvertices();
    const auto out = scratch_.vertexscratch.span();
    return request_.divisor == perspective
               ? transformprojectpoints(seen_.modelview, points, out, view_)
               : transformprojectpointsscaled(seen_.modelview, points, out, view_,
                                              request_.divisor);
  }

  const projectedvertex& projected(int vertex) const { return scratch_.vertexscratch[vertex]; }

  // How many corners lie before the near distance, and so have no screen position.
  int cornersbefore(int face) const {
    if (!anybefore_) return 0;
    return int(std::ranges::count_if(
        mesh_.cornersof(face), [&](int vertex) { return projected(vertex).point.z < view_.near; }));
  }

  // Of several effects on one face the last counts.
  void assigneffects() const {
    std::fill_n(scratch_.faceeffects.data(), mesh_.facecount, noeffect);
    for (int i = 0; i < mesh_.effects.count(); ++i) scratch_.faceeffects[mesh_.effects[i].face] = i;
  }

  int effectof(int face) const { return haseffects_ ? scratch_.faceeffects[face] : noeffect; }

  // Whether every candidate has been found to face the front.
  bool sifted() const { return !(anybefore_ || haseffects_); }

  // Half of all faces turn away, in no order that a processor could predict. Where that alone rules
  // a face out, they are sifted out first, without a branch.
  std::span<const uint16_t> candidates() const {
    const bool keepall = !sifted();
    const std::span<uint16_t> kept = scratch_.candidatefaces.span();
    size_t count = 0;
    for (int face = 0; face < mesh_.facecount; ++face) {
      const auto [a, b, c] = mesh_.cornersof(face);
      kept[count] = uint16_t(face);
      count += keepall | isfrontfacing(projected(a), projected(b), projected(c));
    }
    return kept.first(count);
  }

  // For a face that crosses the near distance, whose corners are not all on the screen.
  bool facesviewer(const projectedvertex& a, const projectedvertex& b,
                   const projectedvertex& c) const {
    const vector3 pa = a.point.xyz();
    const vector3 pb = b.point.xyz();
    const vector3 pc = c.point.xyz();
    return request_.divisor == perspective ? faceseye(pa, pb, pc) : facesaxis(pa, pb, pc, view_);
  }

  // False when a face lies outside the buckets: the model's bounds are then out of date, or a depth
  // is not a number.
  bool insertfaces() const {
    const auto clipwidth = float(drawbuffer.width());
    const bool sifted = this->sifted();
    for (const int face : candidates()) {
      const projectedvertex& a = projected(mesh_.facea[face]);
      const projectedvertex& b = projected(mesh_.faceb[face]);
      const projectedvertex& c = projected(mesh_.facec[face]);
      const int before = cornersbefore(face);
      const bool shows =
          before == 0 ? effectof(face) != noeffect ||
                            ((sifted || isfrontfacing(a, b, c)) && !isoffscreen(a, b, c, clipwidth))
                      : before < 3 && facesviewer(a, b, c);
      if (!shows || mesh_.isinvisible(face)) continue;
      const float depth = (c.point.z + b.point.z + a.point.z) * third;
      const uint8_t priority = mesh_.facepriorities.isnull() ? 0 : mesh_.facepriorities[face];
      if (!scratch_.sort.insert(face, depth, priority)) return false;
    }
    return true;
  }

  // Where the vertices and the particles lie now, for a model that an edit has moved or turned away
  // from its bounds. A face lies within the depths of its corners, but the mean that sorts it may
  // round a step past them; the sort then holds it at that end.
  depthrange currentdepths() const {
    depthrange depths{INFINITY, -INFINITY};
    for (const projectedvertex& vertex :
         scratch_.vertexscratch.span().first(size_t(mesh_.drawnvertexcount))) {
      depths.include(vertex.point.z);
    }
    if (request_.withparticles) scratch_.particles.widen(depths);
    return depths;
  }

  // Faces. One that crosses the near distance gets no point light; one in fog gets no effect. An
  // effect that replaces its face leaves it out wherever the face lies, and is drawn by its own
  // depth.

  void drawface(int face) {
    const bool clipped = cornersbefore(face) > 0;
    const int effect = seen_.fogged ? noeffect : effectof(face);
    if (effect != noeffect && mesh_.effects[effect].replacesface) return drawquadeffect(effect);

    const texturerecord* texture =
        face < mesh_.texturedfacecount ? context_.findtexture(mesh_.texids[face]) : nullptr;
    if (texture != nullptr && texture->info.hidden) return;
    setupcorners(face, texture);
    if (clipped) {
      drawfaceclipped(face, texture);
    } else {
      if (seen_.fogged) return drawfacefogged(face, texture);
      if (seen_.pointlit && (texture == nullptr || texture->info.kind != unlitkind)) {
        addpointlights(face);
      }
      fill(face, texture, false);
    }
    if (effect != noeffect) drawquadeffect(effect);
  }

  // The fog factors of the corners behind the near distance are carried to the cut.
  void drawfaceclipped(int face, const texturerecord* texture) {
    percorner<vector3> points;
    std::ranges::transform(mesh_.cornersof(face), points.begin(),
                           [&](int vertex) { return projected(vertex).point.xyz(); });
    const clippedpolygon polygon = clipnear(
        setup_.corners, points, view_,
        request_.divisor == perspective ? std::nullopt : std::optional(float(request_.divisor)),
        seen_.fogged ? unlimitedfogof(face) : unlimitedfogfactors{});
    for (int last = 2; last < polygon.count; ++last) {
      setup_.corners = {polygon.corners[0], polygon.corners[last - 1], polygon.corners[last]};
      if (!seen_.fogged) {
        fill(face, texture, false);
        continue;
      }
      const auto& factors = polygon.fogfactors;
      fillfogged(face, texture, {factors[0], factors[last - 1], factors[last]});
    }
  }

  void drawfacefogged(int face, const texturerecord* texture) {
    if (seen_.pointlit) addpointlights(face);
    fillfogged(face, texture, fogfactorsof(face));
  }

  unlimitedfogfactors unlimitedfogof(int face) const {
    return {unlimitedfog(mesh_.facea[face]), unlimitedfog(mesh_.faceb[face]),
            unlimitedfog(mesh_.facec[face])};
  }

  fogfactors fogfactorsof(int face) const {
    const unlimitedfogfactors fog = unlimitedfogof(face);
    return {clampfogfactor(fog[0]), clampfogfactor(fog[1]), clampfogfactor(fog[2])};
  }

  void fillfogged(int face, const texturerecord* texture, const fogfactors& factors) {
    if (texture == nullptr) {
      for (int i = 0; i < 3; ++i) {
        uint32_t& colour = setup_.corners[i].colour;
        colour = blendcolour(colour, context_.fogcolour, leastfog + mostfog - factors[i]);
      }
      return fill(face, nullptr, false);
    }
    const int sum = factors[0] + factors[1] + factors[2];
    if (sum == 3 * mostfog) return;
    const bool fog = sum != 3 * leastfog;
    if (fog) {
      // The alpha bytes are about to carry the fog; a texel-alpha face keeps the opacity that it
      // would have without.
      setup_.opacity = islit(face) ? uint8_t(255 - mesh_.transparencyof(face))
                                   : uint8_t(alphaof(setup_.corners[0].colour));
      setfogcolour(setup_, context_.fogcolour);
      setvertexcolours(setup_, factors);
    }
    fill(face, texture, fog);
  }

  int64_t unlimitedfog(int vertex) const {
    if (!context_.heightfog) return unlimiteddepthfog(projected(vertex), context_.far);
    const float height = request_.placement.transform(mesh_.positions[vertex].xyz()).y;
    return unlimitedheightfog(height + float(context_.heightfoglevel));
  }

  void setupcorners(int face, const texturerecord* texture) {
    const percorner<uint16_t> vertices = mesh_.cornersof(face);
    const float scale = texture == nullptr ? 0 : unitsof(face, *texture).coordinates;
    for (int i = 0; i < 3; ++i) {
      trianglecorner& corner = setup_.corners[i];
      corner = cornerat(projected(vertices[i]), mesh_.litcolours[face][i]);
      if (texture == nullptr) continue;
      corner.u = mesh_.texcoords[i][face].u * scale;
      corner.v = mesh_.texcoords[i][face].v * scale;
    }
  }

  // The coordinates are built in the wrap fillers' units, and so is the scroll. Whether the face is
  // drawn by a wrap filler can change with its transparency or its texture after the build.
  faceunits unitsof(int face, const texturerecord& texture) const {
    return facewraps(texture.info, uint8_t(mesh_.transparencyof(face))) ? wrapped : clamped;
  }

  // Whether lighting gives the face its colours; others keep whatever their colours held.
  bool islit(int face) const {
    const int type = mesh_.rendertypeof(face);
    return type == smoothface || type == flatface;
  }

  void addpointlights(int face) {
    if (!islit(face)) return;
    const int type = mesh_.rendertypeof(face);
    const percorner<uint16_t> vertices = mesh_.cornersof(face);
    for (int i = 0; i < 3; ++i) {
      const vector4& normal =
          type == flatface ? mesh_.facenormals[face] : mesh_.lightingnormal(vertices[i]);
      uint32_t& colour = setup_.corners[i].colour;
      colour = pointlightterm(mesh_.context(), scratch_.lightpositions,
                              mesh_.positions[vertices[i]].xyz(), normal, colour);
    }
  }

  // Draws the corners that are set up.
  void fill(int face, const texturerecord* texture, bool fog) {
    const auto transparency = uint8_t(mesh_.transparencyof(face));
    if (texture == nullptr) return facedispatch_untextured(setup_, transparency);
    const float scroll = unitsof(face, *texture).scroll;
    for (trianglecorner& corner : setup_.corners) {
      corner.u += texture->uscroll * scroll;
      corner.v += texture->vscroll * scroll;
    }
    setup_.textures[0].texels = texture->pixels;
    if (!fog && islit(face) && facetexelalpha(texture->info, transparency)) {
      // The lit colours hold the transparency that the face was lit with. A step may have changed
      // it since, or a copy may share the colours of a template that it fades away from.
      for (trianglecorner& corner : setup_.corners) {
        corner.colour = withalpha(corner.colour, 255 - transparency);
      }
    }
    facedispatch(setup_, texture->info, transparency, fog);
  }

  // Effects.

  void drawquadeffect(int index) const {
    const texturerecord* texture = mesh_.context().findtexture(mesh_.effects[index].textureid);
    if (texture == nullptr) return;
    const modeleffect& effect = mesh_.effects[index];
    const effectparams& params = mesh_.effectparams[index];
    vector3 sum;
    for (const int vertex : mesh_.cornersof(effect.face)) sum = sum + mesh_.positions[vertex].xyz();
    const vector3 centre =
        seen_.modelview.transform(sum * third) + vector3{params.xoffset, params.yoffset, 0};
    if (!(centre.z > view_.near)) return;

    const float reciprocal =
        1 / (request_.divisor == perspective ? centre.z : float(request_.divisor));
    const auto pixels = [=](float length, float scale) { return length * scale * reciprocal; };
    const wrapping x = trunctoint(pixels(centre.x, view_.scalex) + context_.centrex);
    const wrapping y = trunctoint(pixels(centre.y, view_.scaley) + context_.centrey);
    const wrapping halfwidth = trunctoint(pixels(effect.halfwidth * params.xscale, view_.scalex));
    const wrapping halfheight = trunctoint(pixels(effect.halfheight * params.yscale, view_.scaley));
    const rectangle area{int32_t(x - halfwidth), int32_t(y - halfheight), int32_t(2 * halfwidth),
                         int32_t(2 * halfheight)};
    drawtexture(mesh_.context(), texture->pixels, arithmetic::generic, area,
                {effect.preblendmode, params.colour, effect.blendmode});
  }

  const model& mesh_;
  renderer& scratch_;
  trianglesetup& setup_;
  rendercontext& context_;
  const drawrequest& request_;
  const modelinview& seen_;
  const projection view_;
  const bool haseffects_;
  const bool anybefore_;  // some vertex lies before the near distance
};

}  // namespace

void drawfaces(const model& mesh, renderer& scratch, const drawrequest& request,
               const modelinview& seen) {
  if (mesh.facecount > scratch.facecapacity) throw RuntimeException({"numf invalid"});
  scratch.requirevertexcapacity(mesh.vertexcount);
  facepipeline(mesh, scratch, request, seen).run();
}

}  // namespace tempera
