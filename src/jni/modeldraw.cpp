/*
 * Draws models for a Java renderer, singly or as a group, with or without particles, and writes
 * the screen positions of pick triangles to a Java array. A drawcall gathers the renderer, the
 * placement and the screen axis, takes particles if there are some, and then draws. Particles live
 * in the renderer, not in the drawcall, so they must be loaded before the draw that uses them. A
 * group of several models is merged into a temporary one, while picks are still projected from the
 * separate models.
 */
#include <cstdint>
#include <span>
#include <vector>

#include "k.h"
#include "model/draw.h"
#include "model/merge.h"
#include "model/queries.h"
#include "renderer/renderer.h"
#include "runtime/binding.h"
#include "runtime/javaarray.h"
#include "runtime/reference.h"

using namespace tempera;

namespace {

// Bundles the references of a particle call so that they travel as one argument. Nothing is read
// from the arrays until loadparticles opens them.
struct javaparticles {
  jintArray positions;
  jintArray colours;
  jintArray sizes;
  jshortArray textureids;
  // Passed on beside the arrays, not worked out from their lengths.
  jint count;
};

// Holds the four arrays open together while the set is loaded and closes them on return. Colours
// and texture ids are read as unsigned, so a texture id of -1 arrives as 65535.
void loadparticles(JNIEnv* env, particleset& particles, const javaparticles& source) {
  criticalarray<const int32_t> positions(env, source.positions);
  criticalarray<const uint32_t> colours(env, source.colours);
  criticalarray<const int32_t> sizes(env, source.sizes);
  criticalarray<const uint16_t> textureids(env, source.textureids);
  particles.load({source.count, positions.optional(), colours.optional(), sizes.optional(),
                  textureids.optional()});
}

// The models of an array whose null elements stand for nothing. However few they are, the context
// must have a pool.
std::vector<model*> lookupgroup(JNIEnv* env, const rendercontext& context, jobjectArray models) {
  // A null array is an error, although null elements are merely skipped.
  if (models == nullptr) throw NullPointerException();
  context.attachedpool();  // required of every group, though few have to fall back on it
  std::vector<model*> group;
  const jsize length = env->GetArrayLength(models);
  for (jsize i = 0; i < length; ++i) {
    // Each reference is dropped at the end of its round, so a long array does not fill the table
    // of local references.
    const localreference element(env, env->GetObjectArrayElement(models, i));
    // Order and duplicates are kept, but indices are not: a, null, b gives a group of two with b
    // at index 1.
    if (auto* mesh = optionalnativeid<model>(env, element.get())) group.push_back(mesh);
  }
  return group;
}

// The arguments that every model draw has.
class drawcall {
 public:
  // The request is filled last, after the renderer is found and the axis array is pinned.
  drawcall(JNIEnv* env, jobject self, jobject placement, jintArray screenaxis, jint divisor)
      : env_(env),
        scratch_(getnativeid<renderer>(env, self)),
        screenaxis_(env, screenaxis),
        request_{.placement = getnativeid<matrixobject>(env, placement), .divisor = divisor} {
    // Without an array the request keeps its default axis. Otherwise the length is checked here,
    // before anything is drawn.
    if (screenaxis_.isnull()) return;
    request_.screenaxis = requirelength("screenaxis", screenaxis_.span(), screenaxislength);
  }

  void drawone(model& mesh) { draw(mesh, scratch_, request_); }

  // An empty group draws nothing, and a single model is drawn as it is, without the cost of a
  // merge. From two models on, a merged model is drawn instead, which lives until this method
  // returns.
  void drawgroup(rendercontext& context, std::span<model* const> group) {
    if (group.empty()) return;
    if (group.size() == 1) return drawone(*group.front());
    model whole = merge(context, group);
    drawone(whole);
  }

  // Has to come before the draw. The request is marked last, so it stays without particles if
  // loading throws.
  void addparticles(const javaparticles& particles, jbyteArray priorities) {
    loadparticles(env_, scratch_.particles, particles);
    scratch_.particles.loadpriorities(criticalarray<const uint8_t>(env_, priorities).optional());
    request_.withparticles = true;
  }

  // Draws the group, and then writes the picks of one model after the other.
  void drawandpick(rendercontext& context, std::span<model* const> group, jintArray out) {
    // Summed in 64 bits, so that the lengths of many models cannot overflow.
    int64_t needed = 0;
    for (const model* mesh : group) needed += picklength(*mesh);
    // With nothing to pick, the output array is not looked at and may be null.
    if (needed == 0) return drawgroup(context, group);

    criticalarray<int32_t> picks(env_, out);
    // The output is checked before drawing, so a call refused for a null or short array has drawn
    // nothing.
    if (picks.isnull()) throw NullPointerException();
    if (picks.length() < needed) refuselength("picks", picks.length(), needed);
    drawgroup(context, group);
    std::span<int32_t> rest = picks.span();
    for (const model* mesh : group) {
      // Each model writes at the front of what is left. With lengths 6 and 4, the array needs 10
      // elements, the first model starts at element 0 and the second at 6.
      projectpicktriangles(*mesh, request_.placement, rest);
      rest = rest.subspan(size_t(picklength(*mesh)));
    }
  }

 private:
  JNIEnv* env_;
  renderer& scratch_;
  // Held for the life of the drawcall, since the request refers to it. Being declared before the
  // request, it is also released after it.
  pinnedarray<int32_t> screenaxis_;
  drawrequest request_;
};

}  // namespace

// Needs no guard of its own, as the method it forwards to has one.
JNIEXPORT void JNICALL Java_k_MA(JNIEnv* env, jobject self, jobject mesh, jobject placement,
                                 jintArray screenaxis, jint) {
  Java_k_LA(env, self, mesh, placement, screenaxis, perspective, 0);
}

JNIEXPORT void JNICALL Java_k_LA(JNIEnv* env, jobject self, jobject mesh, jobject placement,
                                 jintArray screenaxis, jint divisor, jint) {
  guarded(env, [&] {
    // The temporary drawcall lasts to the end of the statement, so the axis array stays pinned
    // while the model is drawn.
    drawcall(env, self, placement, screenaxis, divisor).drawone(getnativeid<model>(env, mesh));
  });
}

JNIEXPORT void JNICALL Java_k_va(JNIEnv* env, jobject self, jobject context, jobjectArray models,
                                 jobject placement, jintArray screenaxis, jint divisor, jint) {
  guarded(env, [&] {
    auto& owner = getnativeid<rendercontext>(env, context);
    drawcall(env, self, placement, screenaxis, divisor)
        .drawgroup(owner, lookupgroup(env, owner, models));
  });
}

JNIEXPORT void JNICALL Java_k_FA(JNIEnv* env, jobject self, jobject context, jobject mesh,
                                 jobject placement, jintArray screenaxis, jint, jintArray positions,
                                 jintArray colours, jintArray sizes, jshortArray textureids,
                                 jbyteArray priorities, jint count, jintArray picks) {
  guarded(env, [&] {
    auto& owner = getnativeid<rendercontext>(env, context);
    // Wrapped as a group of one to share drawandpick. It is drawn without a merge and skips
    // lookupgroup, so this method does not itself demand a pool.
    model* const group[] = {&getnativeid<model>(env, mesh)};
    drawcall call(env, self, placement, screenaxis, perspective);
    call.addparticles({positions, colours, sizes, textureids, count}, priorities);
    call.drawandpick(owner, group, picks);
  });
}

JNIEXPORT void JNICALL Java_k_D(JNIEnv* env, jobject self, jobject context, jobjectArray models,
                                jobject placement, jintArray screenaxis, jint, jintArray positions,
                                jintArray colours, jintArray sizes, jshortArray textureids,
                                jbyteArray priorities, jint count, jintArray picks) {
  guarded(env, [&] {
    auto& owner = getnativeid<rendercontext>(env, context);
    drawcall call(env, self, placement, screenaxis, perspective);
    call.addparticles({positions, colours, sizes, textureids, count}, priorities);
    // The models are looked up after the particles are loaded, so a null array is refused only
    // then.
    call.drawandpick(owner, lookupgroup(env, owner, models), picks);
  });
}

JNIEXPORT void JNICALL Java_k_J(JNIEnv* env, jobject self, jobject context, jintArray positions,
                                jintArray colours, jintArray sizes, jshortArray textureids,
                                jint count) {
  guarded(env, [&] {
    auto& scratch = getnativeid<renderer>(env, self);
    const auto& view = getnativeid<rendercontext>(env, context);
    loadparticles(env, scratch.particles, {positions, colours, sizes, textureids, count});
    // Two contexts take part: the renderer's own and the one passed by the caller. No priorities
    // are loaded, as there is no model to sort the particles into.
    scratch.particles.drawpoints(scratch.context(), view);
  });
}
