#include "model/animation.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <optional>
#include <utility>

#include "matrix/matrix.h"
#include "model/lighting.h"
#include "model/rotation.h"
#include "rendercontext/hsltorgb.h"
#include "runtime/checks.h"
#include "util/arithmetic.h"
#include "util/colour.h"

namespace tempera {
namespace {

constexpr int transparencystep = 8;

// The items of a model to which a step applies. Each walk calls `visit` with their numbers.
struct selection {
  template <class Visit>
  void vertices(Visit visit) const {
    walk(mesh.vertexcount, mesh.vertexgroups, mesh.vertexlayers.data(), visit);
  }

  // Tells whether any label named a group, or there are no labels to go by.
  template <class Visit>
  bool faces(Visit visit) const {
    return walk(mesh.facecount, mesh.facegroups, mesh.facelayers.data(), visit);
  }

  template <class Visit>
  void effects(Visit visit) const {
    walk(mesh.effects.count(), mesh.effectgroups, nullptr, visit);
  }

  // How many items the walks would visit between them, counting a group again for each time that
  // its label is named.
  int64_t visits() const {
    if (!labels) return 0;
    int64_t items = 0;
    for (const int32_t label : *labels) {
      for (const grouptable* table : {&mesh.vertexgroups, &mesh.facegroups, &mesh.effectgroups}) {
        if (label >= 0 && label < table->groups.count()) items += table->groups[label].count;
      }
    }
    return items;
  }

  bool reachesfaces() const {
    return !labels || (!labels->empty() && !mesh.facegroups.groups.isnull());
  }

  template <class Visit>
  bool walk(int count, const grouptable& table, const uint16_t* layers, Visit visit) const {
    if (!labels) {
      for (int item = 0; item < count; ++item) visit(item);
      return true;
    }
    const bool filtered = layermask && layers != nullptr;
    bool named = false;
    for (const int32_t label : *labels) {
      if (label < 0 || label >= table.groups.count()) continue;
      named = true;
      for (const int item : table.itemsof(label)) {
        if (!filtered || (layers[item] & *layermask) != 0) visit(item);
      }
    }
    return named;
  }

  model& mesh;
  optionalspan<int32_t> labels{};  // without them, the whole model
  std::optional<uint32_t> layermask{};
};

// Replaces the position of each selected vertex by `map` of it.
template <class Map>
void mappositions(const selection& selected, Map map) {
  vector4* positions = selected.mesh.positions.data();
  selected.vertices([=](int vertex) { positions[vertex].setxyz(map(positions[vertex].xyz())); });
}

// Tells whether there were vertices to take the mean of.
bool setpivot(const selection& selected, vector3 offset) {
  vector3 sum;
  int64_t count = 0;
  selected.vertices([&](int vertex) {
    sum = sum + selected.mesh.positions[vertex].xyz();
    ++count;
  });
  selected.mesh.pivot = count == 0 ? offset : sum * (1 / float(count)) + offset;
  return count != 0;
}

void move(const selection& selected, vector3 offset) {
  mappositions(selected, [=](vector3 p) { return p + offset; });
}

// A flat face that had a corner turned, and perhaps not all, looks the way its corners now make it.
void refaceturned(const selection& selected) {
  const model& mesh = selected.mesh;
  if (mesh.rendertypes.isnull() || mesh.facenormals.isnull()) return;
  std::bitset<UINT16_MAX + 1> turned;  // corners are 16-bit
  selected.vertices([&](int vertex) {
    if (vertex <= UINT16_MAX) turned.set(size_t(vertex));
  });
  for (int face = 0; face < mesh.facecount; ++face) {
    if (mesh.rendertypes[face] != flatface) continue;
    const auto [a, b, c] = mesh.cornersof(face);
    if (turned[a] || turned[b] || turned[c]) mesh.facenormals[face] = flatnormal(mesh, face);
  }
}

void rotate(const selection& selected, const animationstep& step) {
  const auto turned = [step, x = turn(step.values[0]), y = turn(step.values[1]),
                       z = turn(step.values[2])](vector3 p) {
    if (step.values[2] != 0 && !step.xfirst) turnaboutz(z, p);
    if (step.values[0] != 0) turnaboutx(x, p);
    if (step.values[2] != 0 && step.xfirst) turnaboutz(z, p);
    if (step.values[1] != 0) turnabouty(y, p);
    return p;
  };
  const model& mesh = selected.mesh;
  mappositions(selected, [=, pivot = mesh.pivot](vector3 p) { return turned(p - pivot) + pivot; });
  if (!step.normals) return;
  if ((mesh.functionmask & FM_ANIMATE_NORMALS) == 0) {
    throw IllegalStateException(
        {"Attempted to animate normals when function mask doesn't contain FM_ANIMATE_NORMALS: "});
  }
  const auto normals = leading(mesh.normals, mesh.drawnvertexcount);
  const auto shared = leading(mesh.sharednormals, mesh.drawnvertexcount);
  selected.vertices([=](int vertex) {
    if (vertex >= std::ssize(normals)) return;
    normals[vertex].setxyz(turned(normals[vertex].xyz()));
    if (!shared.empty()) shared[vertex].setxyz(turned(shared[vertex].xyz()));
  });
  if (step.values != intvector{}) refaceturned(selected);
}

void scale(const selection& selected, vector3 factors) {
  mappositions(selected, [=, pivot = selected.mesh.pivot](vector3 p) {
    const vector3 d = p - pivot;
    return vector3{d.x * factors.x, d.y * factors.y, d.z * factors.z} * (1.0F / unitscale) + pivot;
  });
}

int clampedsum(int value, int64_t change, int most) {
  return int(std::clamp<int64_t>(value + change, 0, most));
}

// Gives every effect the colour that `map` makes of its colour and its face.
template <class Map>
void mapeffectcolours(const model& mesh, Map map) {
  for (int i = 0; i < mesh.effects.count(); ++i) {
    uint32_t& colour = mesh.effectparams[i].colour;
    colour = map(colour, mesh.effects[i].face);
  }
}

void changetransparency(const selection& selected, int64_t steps) {
  const auto& transparencies = selected.mesh.transparencies;
  if (transparencies.isnull() || !selected.reachesfaces()) return;
  selected.faces([&](int face) {
    transparencies[face] =
        clampedsum(transparencies[face], steps * transparencystep, fullytransparent);
  });
  mapeffectcolours(selected.mesh, [&](uint32_t colour, int face) {
    return withalpha(colour, 255 - transparencies[face]);
  });
}

uint16_t shiftedhsl(uint16_t hsl, intvector change) {
  const int hue = ((hsl >> hueshift) + (change[0] & maxhue)) & maxhue;
  const int saturation =
      clampedsum(hsl >> saturationshift & maxsaturation, change[1], maxsaturation);
  const int lightness = clampedsum(hsl & maxlightness, change[2], maxlightness);
  return uint16_t(hue << hueshift | saturation << saturationshift | lightness);
}

void changecolour(const selection& selected, intvector change) {
  const auto& fhsl = selected.mesh.fhsl;
  if (fhsl.isnull() || !selected.reachesfaces()) return;
  if (selected.faces([&](int face) { fhsl[face] = shiftedhsl(fhsl[face], change); })) {
    selected.mesh.colourschanged = true;
  }
  mapeffectcolours(selected.mesh, [&](uint32_t colour, int face) {
    return withalpha(hsltorgb[fhsl[face]], alphaof(colour));
  });
}

void changeeffect(effectparams& effect, const animationstep& step) {
  const vector3 by = tovector(step.values);
  if (step.type == steptype::effectoffset) {
    effect.xoffset += by.x;
    effect.yoffset += by.y;
  } else if (step.type == steptype::effectangle) {
    effect.angle = int32_t(wrapping(effect.angle) + step.values[0]) & (fullturn - 1);
  } else {
    effect.xscale = effect.xscale * by.x / unitscale;
    effect.yscale = effect.yscale * by.y / unitscale;
  }
}

void apply(const selection& selected, const animationstep& step) {
  switch (step.type) {
    case steptype::pivot:
      if (setpivot(selected, tovector(step.values)) && selected.layermask) {
        selected.mesh.pivotpending = true;
      }
      return;
    case steptype::move:
      return move(selected, tovector(step.values));
    case steptype::rotate:
      return rotate(selected, step);
    case steptype::scale:
      return scale(selected, tovector(step.values));
    case steptype::transparency:
      return changetransparency(selected, step.values[0]);
    case steptype::colour:
      return changecolour(selected, step.values);
    case steptype::effectoffset:
    case steptype::effectangle:
    case steptype::effectsize:
      return selected.effects([&](int i) { changeeffect(selected.mesh.effectparams[i], step); });
  }
}

// A frame of reference is a 3 x 3 matrix by rows; for rotation and scaling there follow an outer
// offset (x, y, z) and an inner one (x, y).
constexpr int matrixlength = 9;
constexpr int framelength = 14;

// The low 15 bits divide 32768, and 0 there gives infinity; the others are a whole number to add.
float decode(int32_t value) { return 32768.0F / float(value & 0x7FFF) + float(value >> 15); }

vector3 decodevector(std::span<const int32_t> values) {
  return {decode(values[0]), decode(values[1]), decode(values[2])};
}

matrix decodematrix(std::span<const int32_t> frame) {
  return {decodevector(frame), decodevector(frame.subspan(3)), decodevector(frame.subspan(6))};
}

// Unlike the plain steps, this turns the other way about z, and scales by the values themselves.
matrix stepmatrix(const animationstep& step) {
  const vector3 by = tovector(step.values);
  if (step.type == steptype::scale) return {{by.x, 0, 0}, {0, by.y, 0}, {0, 0, by.z}};
  matrix rotation;
  rotation.setrotatez(step.values[2]);
  rotation.rotatex(step.values[0]);
  rotation.rotatey(step.values[1]);
  return rotation;
}

// Rotates or scales about the pivot inside the frame.
void applyinframe(const selection& selected, const animationstep& step,
                  std::span<const int32_t> frame) {
  model& mesh = selected.mesh;
  const matrix outward = decodematrix(frame);
  const matrix inward = outward.transposed();
  const vector3 outer = decodevector(frame.subspan(matrixlength));
  const vector3 inner{decode(frame[12]), decode(frame[13]), 0};
  if (std::exchange(mesh.pivotpending, false)) mesh.pivot = inward.rotate(mesh.pivot) + inner;
  const matrix stepped = matrix::multiply(outward, stepmatrix(step));
  matrix whole = matrix::multiply(stepped, inward);
  whole.translation = stepped.rotate(inner - mesh.pivot) + outward.rotate(mesh.pivot) + outer;
  mappositions(selected, [=](vector3 p) { return whole.transform(p); });
}

// Each time a label is named its group gets the step again, so a long list of labels could ask for
// almost any amount of work.
void requirebounded(const selection& selected) {
  requirerange("items named by the labels", selected.visits(), 0, maxstepvisits);
}

}  // namespace

void transform(model& mesh, const animationstep& step) { apply({mesh}, step); }

void animate(model& mesh, const animationstep& step, std::span<const int32_t> labels) {
  const selection selected{mesh, labels};
  requirebounded(selected);
  apply(selected, step);
}

void animatematrix(model& mesh, const animationstep& step, std::span<const int32_t> labels,
                   uint32_t layermask, std::span<const int32_t> frame) {
  const selection selected{mesh, labels, layermask};
  requirebounded(selected);
  if (frame.empty()) return apply(selected, step);
  const bool aboutpivot = step.type == steptype::rotate || step.type == steptype::scale;
  requirelength("transform", frame, aboutpivot ? framelength : matrixlength);
  if (aboutpivot) {
    applyinframe(selected, step, frame);
  } else if (step.type == steptype::move) {
    move(selected, decodematrix(frame).rotate(tovector(step.values)));
  } else {
    apply(selected, step);
  }
}

bool resetpivot(model& mesh) {
  if (mesh.vertexgroups.groups.isnull()) return false;
  mesh.pivot = {};
  return true;
}

void relight(model& mesh) {
  if (std::exchange(mesh.colourschanged, false)) droplitcolours(mesh);
  mesh.boundsvalid = false;
}

}  // namespace tempera
