/*
 * Copies a template into a working model and checks that edits to the copy leave the template as
 * it was. The function mask given to copy decides which arrays the copy gets for itself, out of a
 * storage model that keeps them from one copy to the next; others it shares with the template. Two
 * working models on one storage therefore share the editable arrays, and the later copy overwrites
 * the earlier one.
 */
#include "model/copy.h"

#include <functional>
#include <memory>

#include "model/animation.h"
#include "model/edits.h"
#include "model/fixture.h"
#include "model/lighting.h"

namespace tempera {
namespace {

constexpr int32_t labels[] = {0, 1};

struct ModelCopy : modeltest {
  model original = complete().build(*this);
  model working{context};
  model storage{context};
};

// The bytes of every array of a model that an edit could write.
std::vector<std::byte> contents(const model& m) {
  std::vector<std::byte> all;
  const auto append = [&](const auto&... arrays) {
    for (const std::span<const std::byte> bytes : {std::as_bytes(arrays.span())...}) {
      all.insert(all.end(), bytes.begin(), bytes.end());
    }
  };
  append(m.positions, m.normals, m.facenormals, m.fhsl, m.litcolours, m.texids, m.transparencies,
         m.rendertypes, m.effectparams, m.faceb, m.facec, m.texcoords[1], m.texcoords[2]);
  return all;
}

auto step(steptype type, bool normals = false) {
  return [=](model& m) {
    animate(m, {type, {3, 2, 1}, normals}, labels);
    // Drops lit colours that the step has made stale, so that ensurelit makes them again.
    relight(m);
  };
}

TEST_F(ModelCopy, NoEditThatItsMaskPermitsChangesTheTemplate) {
  // The edits keep to what their masks free: a scale of 128 leaves a coordinate alone, so the one
  // for FM_POSITION_Y halves y and touches neither x nor z.
  const std::pair<uint32_t, std::function<void(model&)>> edits[] = {
      {FM_POSITION_X,
       [](model& m) {
         translate(m, {1, 0, 0});
       }},
      {FM_POSITION_Y,
       [](model& m) {
         scale(m, {128, 64, 128});
       }},
      {FM_POSITION_Z,
       [](model& m) {
         translate(m, {0, 0, 1});
       }},
      {FM_POSITION | FM_NORMALS, [](model& m) { rotateynormals(m, 1000); }},
      {FM_MIRROR, [](model& m) { mirror(m); }},
      {FM_ANIMATE_VERTICES, step(steptype::move)},
      {FM_ANIMATE_VERTICES | FM_ANIMATE_NORMALS, step(steptype::rotate, true)},
      {FM_ANIMATE_COLOUR, step(steptype::colour)},
      {FM_ANIMATE_TRANSPARENCY, step(steptype::transparency)},
      {FM_ANIMATE_EFFECTS, step(steptype::effectsize)},
      {FM_RELIGHT_A, [](model& m) { m.ambient = 50; }},
      {FM_RELIGHT_B, [](model& m) { m.contrast = 50; }},
      {FM_RECOLOUR, [](model& m) { recolour(m, 0x1234, 7); }},
      {FM_RETEXTURE, [](model& m) { retexture(m, plain, tinted); }},
      {FM_SHARELIGHT, [](model& m) { setfunctionmask(m, 0); }},
  };
  light(original);
  const auto before = contents(original);
  for (const auto& [mask, edit] : edits) {
    // The storage may be any model, even one that shares the template's arrays.
    for (model* lender : {&storage, &working, &original}) {
      // Makes working share the template's arrays first. When working is also the lender, the
      // second copy then finds the template's own arrays in its storage and must not hand them out
      // for editing.
      copy(original, working, *lender, {0});
      copy(original, working, *lender, {mask});
      // Lit before the snapshot, so that a first lighting is not taken for the work of the edit.
      ensurelit(working);
      const auto unedited = contents(working);
      edit(working);
      // These edits set a number that shows in no compared array until the model is lit again.
      if ((mask & (FM_RELIGHT_A | FM_RELIGHT_B)) != 0) light(working);
      ensurelit(working);
      // An edit without effect would let the check on the template pass for nothing.
      EXPECT_NE(contents(working), unedited) << mask;
      ASSERT_EQ(contents(original), before) << mask;
    }
  }
}

TEST_F(ModelCopy, AWarmStorageAllocatesNothingAndIsOverwritten) {
  const uint32_t cold = allocatedbytes;
  copy(original, working, storage, {0});
  EXPECT_EQ(allocatedbytes, cold);
  EXPECT_EQ(contents(working), contents(original));

  copy(original, working, storage, {allfunctions});
  translate(working, {1, 0, 0});
  const vector4* lent = working.positions.data();
  const uint32_t warm = allocatedbytes;
  model second(context);
  copy(original, second, storage, {allfunctions});
  EXPECT_EQ(allocatedbytes, warm);
  EXPECT_EQ(second.positions.data(), lent);
  // Working still reads the storage that the second copy refilled, so its move of 1 along x is
  // gone.
  EXPECT_EQ(contents(working), contents(original));
}

TEST_F(ModelCopy, ASmallerModelUsesTheStartOfTheStorageAndIsOpaque) {
  // This 9 would show through later if copying an opaque model left the stored value in place.
  original.transparencies[0] = 9;
  copy(original, working, storage, {allfunctions});
  model small = modelbuilder().triangle({1, 1, 1}, {2, 1, 1}, {1, 2, 1}).build(*this);
  model second(context);
  copy(small, second, storage, {allfunctions});
  // The small model has one face and no transparencies: that face is set to 0, and the 100 and 200
  // behind it are left from the larger model.
  EXPECT_EQ(ints(second.transparencies), std::vector<int>({0, 100, 200}));
  EXPECT_TRUE(second.rendertypes.isnull());
  mirror(second);
  EXPECT_EQ(ensurebounds(second).minz, -1);
  // Mirroring stops at the small model's three vertices, so vertex 3 in the same storage keeps its
  // z.
  EXPECT_EQ(working.positions[3].z, 50);
}

TEST_F(ModelCopy, PrepareLightsTheSourceUnlessTheCopyStartsUnlit) {
  copy(original, working, storage, {FM_ANIMATE_COLOUR});
  EXPECT_TRUE(original.normals.isnull() && working.litcolours.isnull());
  // A copy that may be recoloured starts unlit, so prepare provides normals but no lit colours.
  copy(original, working, storage, {.functionmask = FM_RECOLOUR, .prepare = true});
  EXPECT_TRUE(original.litcolours.isnull());
  EXPECT_FALSE(working.normals.isnull());
  copy(original, working, storage, {.functionmask = FM_ANIMATE_COLOUR, .prepare = true});
  EXPECT_EQ(working.litcolours[1], original.litcolours[1]);
  EXPECT_NE(working.litcolours.data(), original.litcolours.data());
  // The source is lit by now, but a copy whose normals may change as well starts unlit all the
  // same.
  copy(original, working, storage, {FM_ANIMATE_COLOUR | FM_NORMALS});
  EXPECT_TRUE(working.litcolours.isnull());
}

TEST_F(ModelCopy, AModelCanBeItsOwnCopyAndAnEmptyOneCanBeCopied) {
  light(original);
  const auto before = contents(original);
  copy(original, original, original, {FM_POSITION | FM_ANIMATE_COLOUR});
  EXPECT_EQ(contents(original), before);
  // The copy onto itself has narrowed the original's mask to the functions it was given, so a copy
  // that wants FM_MIRROR is refused, and working is still empty for the next copy.
  EXPECT_THROW(copy(original, working, storage, {FM_MIRROR}), IllegalArgumentException);
  copy(working, original, storage, {.prepare = true});
  EXPECT_EQ(original.facecount, 0);
  EXPECT_TRUE(contents(original).empty());
}

TEST_F(ModelCopy, NoticesStorageInADestroyedPoolAndReplacesIt) {
  auto other = std::make_unique<memorypool>(context, 0);
  model foreign = build(context, *other, complete().description());
  copy(foreign, working, storage, {FM_POSITION});
  // Working now draws on original, except for its positions, which lie in the storage taken from
  // the other pool.
  copy(original, working, storage, {FM_POSITION});
  other.reset();
  EXPECT_THROW(working.requirelive(), IllegalStateException);
  // Allocates the positions anew instead of reusing those that went with the pool.
  copy(original, working, storage, {FM_POSITION});
  working.requirelive();
  EXPECT_EQ(contents(working), contents(original));
}

}  // namespace
}  // namespace tempera
