/*
 * Lets Java build a ground, change its tiles, lights and shadows, and draw it. The methods of `fa`
 * work on the ground itself, and the two of `k` draw it through a renderer. `i` must come first,
 * since the others find the ground through the Java object that it ties it to. Heights and map
 * flags are copied out of Java's arrays, while the arrays for tiles and lights are lent to the
 * ground for the length of one call.
 */
#include "ground/ground.h"

#include <algorithm>
#include <vector>

#include "fa.h"
#include "jni/shadowmask.h"
#include "k.h"
#include "renderer/renderer.h"
#include "runtime/binding.h"
#include "runtime/javaarray.h"
#include "runtime/reference.h"
#include "util/bytes.h"

using namespace tempera;

namespace {

ground& groundof(JNIEnv* env, jobject object) { return getnativeid<ground>(env, object); }

// Checks for null first, because GetArrayLength must not be given a null array.
jsize lengthof(JNIEnv* env, jobjectArray rows) {
  if (rows == nullptr) throw NullPointerException();
  return env->GetArrayLength(rows);
}

// Runs `use(criticalarray&)` on one row of a two-dimensional array.
template <class T, class Use>
void withrow(JNIEnv* env, jobjectArray rows, jsize index, Use use) {
  // Declared before `elements` and so destroyed after it: the critical array is released before
  // the local reference is deleted, which is a JNI call of its own.
  const localreference<javaarrayof<T>> row(env, env->GetObjectArrayElement(rows, index));
  criticalarray<const T> elements(env, row.get());
  // Runs while the critical array is held, so `use` must make no JNI calls and must not wait on
  // another thread.
  use(elements);
}

// The values at the vertices of width x height tiles, row after row.
std::vector<int32_t> flatten(JNIEnv* env, const char* what, jobjectArray rows, jint width,
                             jint height) {
  requiresize("width", width);
  requiresize("height", height);
  const jsize length = lengthof(env, rows);
  // There is one more row of vertices than of tiles: a width of 2 needs 3 rows, so a length of 2
  // is refused. Comparing with `width` itself avoids adding 1 in 32 bits, which would overflow at
  // the largest jint.
  if (length <= width) refuselength(what, length, int64_t(width) + 1);

  // Rows that are all one array cost Java little, and could fill the memory here.
  const int64_t vertices = (int64_t(width) + 1) * (int64_t(height) + 1);
  // Comes before any row is read, so that a size too large is refused before the vector grows. The
  // product is taken in 64 bits, where two jint sizes cannot overflow it.
  requirerange("vertex count", vertices, 0, largestblock / sizeof(int32_t));
  std::vector<int32_t> flat;
  // `x` cannot overflow on its last step, because the length check has shown that `width` is below
  // the largest jint.
  for (jsize x = 0; x <= width; ++x) {
    withrow<int32_t>(env, rows, x, [&](auto& row) {
      // With height + 1 values to a row, the value for x and z lands at x * (height + 1) + z: for
      // a height of 3, the vertex (2, 1) is at 2 * 4 + 1 = 9.
      const auto values = requirelength(what, row.span(), int64_t(height) + 1);
      appendelements(flat, values);
    });
  }
  return flat;
}

// Adding and removing a shadow differ in one member function, so both pass it in and share the
// checks.
void changeshadow(JNIEnv* env, jobject self, jobject mask, intvector position,
                  void (ground::*change)(const shadowmask&, intvector)) {
  ground& terrain = groundof(env, self);
  // Returns before the mask is looked up: a ground without shadows has nothing to change, and a
  // null mask is accepted as no shadow.
  if (!terrain.hasshadows() || mask == nullptr) return;
  (terrain.*change)(getnativeid<shadowmask>(env, mask), position);
}

}  // namespace

JNIEXPORT void JNICALL Java_fa_i(JNIEnv* env, jobject self, jobject context, jobject pool,
                                 jint width, jint height, jobjectArray heights,
                                 jobjectArray normalheights, jint tilesize, jint, jint flags) {
  guarded(env, [&] {
    auto& owner = getnativeid<rendercontext>(env, context);
    auto& storage = getnativeid<memorypool>(env, pool);
    const auto flat = flatten(env, "heights", heights, width, height);
    // Both arrays are read in full before setnativeid, so one that is refused stops the call
    // before a ground is made. The two vectors end with this lambda, after the ground's
    // constructor has returned.
    const auto flatnormal = flatten(env, "normalHeights", normalheights, width, height);
    setnativeid<ground>(env, self, owner, storage,
                        groundshape{width, height, flat, flatnormal, tilesize, uint32_t(flags)});
  });
}

JNIEXPORT void JNICALL Java_fa_p(JNIEnv* env, jobject self) { destroynativeid<ground>(env, self); }

JNIEXPORT jint JNICALL Java_fa_ca(JNIEnv* env, jobject self, jint x, jint z) {
  return guarded(env, [&] { return groundof(env, self).heightat(x, z); });
}

JNIEXPORT jint JNICALL Java_fa_ua(JNIEnv* env, jobject self, jint x, jint z) {
  return guarded(env, [&] { return groundof(env, self).vertexheight({x, z}); });
}

JNIEXPORT void JNICALL Java_fa_qa(JNIEnv* env, jobject self, jint x, jint z, jint shade) {
  guarded(env, [&] { groundof(env, self).raiseshade({x, z}, shade); });
}

JNIEXPORT void JNICALL Java_fa_pa(JNIEnv* env, jobject self, jint tx, jint tz, jintArray x,
                                  jintArray y, jintArray z, jintArray fogdepth, jintArray colour,
                                  jintArray secondcolour, jintArray textureid, jintArray scale,
                                  jint fogdepthcolour, jint fogdepthrange, jint, jboolean marked) {
  guarded(env, [&] {
    // The arrays stay pinned until the end of the statement.
    groundof(env, self).buildtile({tx, tz},
                                  {.x = pinnedintarray(env, x).optional(),
                                   .y = pinnedintarray(env, y).optional(),
                                   .z = pinnedintarray(env, z).optional(),
                                   .fogdepth = pinnedintarray(env, fogdepth).optional(),
                                   .colour = pinnedintarray(env, colour).optional(),
                                   .secondcolour = pinnedintarray(env, secondcolour).optional(),
                                   .textureid = pinnedintarray(env, textureid).optional(),
                                   .scale = pinnedintarray(env, scale).optional(),
                                   .fogdepthcolour = uint32_t(fogdepthcolour),
                                   .fogdepthrange = uint32_t(fogdepthrange),
                                   .marked = marked == JNI_TRUE});
  });
}

JNIEXPORT void JNICALL Java_fa_aa(JNIEnv* env, jobject self) {
  guarded(env, [&] { groundof(env, self).releaselighting(); });
}

JNIEXPORT void JNICALL Java_fa_a(JNIEnv* env, jobject self, jint id, jint x, jint y, jint z,
                                 jint radius, jint colour, jintArray cover) {
  guarded(env, [&] {
    ground& terrain = groundof(env, self);
    // Has a name so that the pin outlives addlight, which gets a view of the elements.
    pinnedintarray covers(env, cover);
    terrain.addlight({id, {x, y, z}, radius, uint32_t(colour), covers.optional()});
  });
}

JNIEXPORT void JNICALL Java_fa_G(JNIEnv* env, jobject self, jfloatArray intensities) {
  guarded(env, [&] {
    // Looked up before the critical array is taken, since no JNI call may come between that and
    // its release. For the same reason setlightintensities must make none.
    ground& terrain = groundof(env, self);
    criticalarray<const float> values(env, intensities);
    terrain.setlightintensities(values.optional());
  });
}

JNIEXPORT void JNICALL Java_fa_N(JNIEnv* env, jobject self, jint id) {
  guarded(env, [&] { groundof(env, self).removelight(id); });
}

JNIEXPORT void JNICALL Java_fa_H(JNIEnv* env, jobject self, jobject mask, jint x, jint y, jint z,
                                 jint, jint) {
  guarded(env, [&] { changeshadow(env, self, mask, {x, y, z}, &ground::addshadow); });
}

JNIEXPORT void JNICALL Java_fa_ba(JNIEnv* env, jobject self, jobject mask, jint x, jint y, jint z,
                                  jint, jint) {
  guarded(env, [&] { changeshadow(env, self, mask, {x, y, z}, &ground::removeshadow); });
}

JNIEXPORT jobject JNICALL Java_fa_OA(JNIEnv* env, jobject self, jint tx, jint tz, jobject reuse) {
  return guarded(env, [&] {
    const ground& terrain = groundof(env, self);
    // getfootprint fills the slot that castshadow hands it, and castshadow's result goes back to
    // Java.
    return castshadow(env, reuse, [&](shadowslot& slot) { terrain.getfootprint({tx, tz}, slot); });
  });
}

// The renderer's two draws of a ground.

JNIEXPORT void JNICALL Java_k_W(JNIEnv* env, jobject self, jobject terrain, jint tx, jint tz) {
  guarded(env, [&] {
    auto& into = getnativeid<renderer>(env, self);
    groundof(env, terrain).drawtile(into, {tx, tz});
  });
}

JNIEXPORT void JNICALL Java_k_aa(JNIEnv* env, jobject self, jobject terrain, jint left, jint top,
                                 jint scale, jint tx0, jint tz0, jint tx1, jint tz1,
                                 jobjectArray visible) {
  guarded(env, [&] {
    auto& into = getnativeid<renderer>(env, self);
    const ground& drawn = groundof(env, terrain);
    // An empty range ends the call before `visible` is touched, so a null array raises nothing
    // here.
    if (tx0 >= tx1) return;
    // The difference is taken in 64 bits, as tx1 - tx0 can exceed a jint. The array's length then
    // bounds it, so `i` stays in range and tx0 + i stays below tx1.
    const auto rows = std::min<int64_t>(int64_t(tx1) - tx0, lengthof(env, visible));
    std::vector<uint8_t> flags;
    for (jsize i = 0; i < rows; ++i) {
      // Row `i` belongs to column tx0 + i, whether or not the ground has that column: with tx0 =
      // 5, row 2 is for column 7. A skipped column therefore still uses up its row.
      if (!drawn.heights().hastile({int32_t(tx0 + i), 0})) continue;
      withrow<uint8_t>(env, visible, i, [&](auto& row) {
        // A null row counts as an empty one, which also clears the flags left from the row before.
        const auto bytes = row.optional().value_or(std::span<const uint8_t>());
        assignelements(flags, bytes);
      });
      // Draws from the copy, after withrow has released the critical array, so the drawing is free
      // to make JNI calls. `i` still counts from tx0, not from the ground's edge.
      drawn.drawmap(into, {left, top, scale, {tx0, tz0}, {tx1, tz1}}, i, flags);
    }
  });
}
