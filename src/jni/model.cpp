/*
 * Carries calls on a Java model object over to the native model bound to it: building it from
 * arrays, copying, animating, turning, recolouring, measuring and fitting it to the ground. A call
 * finds the native model, turns Java's integers, booleans and arrays into native types, and leaves
 * the work to the functions of the model headers. Apart from the destroying call, this work runs
 * inside guarded. Spans taken from Java arrays end with the call, so a function that receives them
 * can use them only until it returns.
 */
#include "model/model.h"

#include <cstdint>
#include <list>
#include <span>
#include <tuple>

#include "ground/ground.h"
#include "jni/shadowmask.h"
#include "model/animation.h"
#include "model/build.h"
#include "model/copy.h"
#include "model/edits.h"
#include "model/fitting.h"
#include "model/lighting.h"
#include "model/queries.h"
#include "model/shadow.h"
#include "runtime/binding.h"
#include "runtime/javaarray.h"
#include "xa.h"

using namespace tempera;

namespace {

model& modelof(JNIEnv* env, jobject object) { return getnativeid<model>(env, object); }

// A model that a copy writes to. It need not have outlived the pool of its last source.
model& reusedmodelof(JNIEnv* env, jobject object) {
  // The binding is asked for directly, and the usual lookup is left to answer for an object that
  // has none.
  binding<model>* bound = findbinding<model>(env, object);
  model& mesh = bound != nullptr ? bound->object : modelof(env, object);
  // The context is still demanded, on both paths, before the caller gets a reference to write
  // through.
  mesh.requirecontext();
  return mesh;
}

// Takes a pointer to the wanted member, so that the eight getters below share one body. The bounds
// come through ensurebounds at every query instead of being read from the model, so Java need not
// ask for them to be worked out first. The 16-bit value is widened with its sign: -300 stays -300.
jint boundof(JNIEnv* env, jobject self, int16_t modelbounds::*bound) {
  return guarded(env, [&] { return ensurebounds(modelof(env, self)).*bound; });
}

// Makes a null array look like one of length zero to the function that receives it. The array is
// taken by reference because the span points into it, so the criticalarray has to outlive the
// span.
std::span<const int32_t> emptyifnull(criticalarray<const int32_t>& array) {
  return array.optional().value_or(std::span<const int32_t>());
}

// Pins any number of arrays for its scope.
class pinboard {
 public:
  explicit pinboard(JNIEnv* env) : env_(env) {}

  // The type of the Java array picks the overload and with it the element type. Shorts and bytes
  // are read as unsigned, so a short of -1 arrives as 65535 and a byte of -1 as 255.
  optionalspan<int32_t> operator()(jintArray array) { return pin<int32_t>(array); }
  optionalspan<uint16_t> operator()(jshortArray array) { return pin<uint16_t>(array); }
  optionalspan<uint8_t> operator()(jbyteArray array) { return pin<uint8_t>(array); }

 private:
  // A list, because its elements stay where they are when more are added. The spans handed out
  // earlier point into arrays held by these elements, and a vector would move them as it grows.
  template <class T>
  using pins = std::list<pinnedarray<const T>>;

  template <class T>
  optionalspan<T> pin(javaarrayof<T> array) {
    // The span belongs to the entry just added and holds until the pinboard is destroyed.
    return std::get<pins<T>>(pins_).emplace_back(env_, array).optional();
  }

  JNIEnv* env_;
  // One list for each element type. std::get finds the list by its type, so no two of them may
  // have the same one.
  std::tuple<pins<int32_t>, pins<uint16_t>, pins<uint8_t>> pins_;
};

}  // namespace

// Makes a model from a context alone, without the pool and the arrays that xa.P takes.
JNIEXPORT void JNICALL Java_xa_oa(JNIEnv* env, jobject self, jobject context) {
  guarded(env, [&] { setnativeid<model>(env, self, getnativeid<rendercontext>(env, context)); });
}

JNIEXPORT void JNICALL
Java_xa_P(JNIEnv* env, jobject self, jobject context, jobject pool, jint vertexcount,
          jint drawnvertexcount, jintArray x, jintArray y, jintArray z, jintArray vertexlabels,
          jshortArray vertexlayers, jint facecount, jshortArray a, jshortArray b, jshortArray c,
          jbyteArray rendertypes, jbyteArray priorities, jbyteArray transparencies,
          jbyteArray mappings, jshortArray colours, jshortArray textures, jintArray facelabels,
          jint priority, jshortArray facelayers, jint mappingcount, jbyteArray types, jshortArray p,
          jshortArray m, jshortArray n, jintArray scale1, jintArray scale2, jintArray scale3,
          jbyteArray rotations, jbyteArray directions, jintArray offset1, jintArray offset2,
          jintArray offset3, jintArray picks, jint picktriangles, jint pickpoints,
          jint functionmask, jint renderflags, jint ambient, jint contrast, jintArray effects) {
  guarded(env, [&] {
    // Both owners are looked up before the first array is pinned, so a failure here has nothing to
    // release.
    auto& owner = getnativeid<rendercontext>(env, context);
    auto& memory = getnativeid<memorypool>(env, pool);
    // Declared before the description, whose spans point into the pinned arrays, and so destroyed
    // after it.
    pinboard pin(env);
    // The priority is cut to its low eight bits, so -1 becomes 255 and 256 becomes 0. The function
    // mask and the render flags keep all 32 bits and are merely read as unsigned.
    const modeldescription description{
        .vertices{.count = vertexcount,
                  .drawncount = drawnvertexcount,
                  .x = pin(x),
                  .y = pin(y),
                  .z = pin(z),
                  .labels = pin(vertexlabels),
                  .layers = pin(vertexlayers)},
        .faces{.count = facecount,
               .corners{pin(a), pin(b), pin(c)},
               .colours = pin(colours),
               .rendertypes = pin(rendertypes),
               .priorities = pin(priorities),
               .transparencies = pin(transparencies),
               .mappings = pin(mappings),
               .textures = pin(textures),
               .labels = pin(facelabels),
               .layers = pin(facelayers)},
        .mappings{.count = mappingcount,
                  .types = pin(types),
                  .pmn{pin(p), pin(m), pin(n)},
                  .scales{pin(scale1), pin(scale2), pin(scale3)},
                  .rotations = pin(rotations),
                  .directions = pin(directions),
                  .offsets{pin(offset1), pin(offset2), pin(offset3)}},
        .effects = pin(effects),
        .picks = pin(picks),
        .picktriangles = picktriangles,
        .pickpoints = pickpoints,
        .priority = uint8_t(priority),
        .functionmask = uint32_t(functionmask),
        .renderflags = uint32_t(renderflags),
        .ambient = ambient,
        .contrast = contrast};
    // build runs before setnativeid is entered, so if it throws, no model is bound to the object.
    // The arrays are unpinned when this scope ends, so whatever the model keeps of them has to be
    // copied by then.
    setnativeid<model>(env, self, build(owner, memory, description));
  });
}

JNIEXPORT void JNICALL Java_xa_p(JNIEnv* env, jobject self) { destroynativeid<model>(env, self); }

JNIEXPORT void JNICALL Java_xa_SA(JNIEnv* env, jobject self, jobject destination, jobject storage,
                                  jint mask, jboolean extraroom, jboolean prepare) {
  guarded(env, [&] {
    // The source goes through the usual lookup, while the target and the storage may be models
    // left over from an earlier copy. All three are found before copy starts, so a failed lookup
    // leaves the target as it was.
    model& source = modelof(env, self);
    model& target = reusedmodelof(env, destination);
    copy(source, target, reusedmodelof(env, storage),
         {uint32_t(mask), extraroom == JNI_TRUE, prepare == JNI_TRUE});
  });
}

// The mask keeps its bits on the way to Java, so one with the top bit set comes out negative:
// 0x80000000 is read as -2147483648.
JNIEXPORT jint JNICALL Java_xa_RA(JNIEnv* env, jobject self) {
  return guarded(env, [&] { return jint(modelof(env, self).functionmask); });
}

// Goes through setfunctionmask instead of assigning the field, unlike the setters of ambient and
// contrast below.
JNIEXPORT void JNICALL Java_xa_D(JNIEnv* env, jobject self, jint mask) {
  guarded(env, [&] { setfunctionmask(modelof(env, self), mask); });
}

JNIEXPORT jboolean JNICALL Java_xa_h(JNIEnv* env, jobject self) {
  return guarded(env, [&] { return resetpivot(modelof(env, self)); });
}

JNIEXPORT void JNICALL Java_xa_va(JNIEnv* env, jobject self, jint type, jintArray labels, jint x,
                                  jint y, jint z, jint flags, jboolean normals) {
  guarded(env, [&] {
    model& mesh = modelof(env, self);
    criticalarray<const int32_t> labelarray(env, labels);
    // Just the lowest bit of flags counts: 1 and 3 set the last member of the step, 0 and 2 do
    // not. Null labels are passed on as an empty span.
    animate(mesh, {steptype(type), {x, y, z}, normals == JNI_TRUE, (flags & 1) != 0},
            emptyifnull(labelarray));
  });
}

JNIEXPORT void JNICALL Java_xa_aa(JNIEnv* env, jobject self, jint type, jintArray labels, jint x,
                                  jint y, jint z, jboolean normals, jint layermask,
                                  jintArray frame) {
  guarded(env, [&] {
    // The model is looked up before the two arrays are opened, which keeps the lookup out of the
    // time in which they are held.
    model& mesh = modelof(env, self);
    criticalarray<const int32_t> labelarray(env, labels);
    criticalarray<const int32_t> framearray(env, frame);
    // No flag is given here, so the last member that xa.va fills keeps its default. Labels and
    // frame may each be null, which animatematrix sees as empty.
    animatematrix(mesh, {steptype(type), {x, y, z}, normals == JNI_TRUE}, emptyifnull(labelarray),
                  layermask, emptyifnull(framearray));
  });
}

// The step has just a type and a vector; there are no labels, so the call concerns the model as a
// whole.
JNIEXPORT void JNICALL Java_xa_za(JNIEnv* env, jobject self, jint type, jint x, jint y, jint z) {
  guarded(env, [&] { transform(modelof(env, self), {steptype(type), {x, y, z}}); });
}

JNIEXPORT void JNICALL Java_xa_KA(JNIEnv* env, jobject self) {
  guarded(env, [&] { relight(modelof(env, self)); });
}

JNIEXPORT void JNICALL Java_xa_W(JNIEnv* env, jobject self, jint angle) {
  guarded(env, [&] { rotatex(modelof(env, self), angle); });
}

JNIEXPORT void JNICALL Java_xa_ma(JNIEnv* env, jobject self, jint angle) {
  guarded(env, [&] { rotatey(modelof(env, self), angle); });
}

JNIEXPORT void JNICALL Java_xa_K(JNIEnv* env, jobject self, jint angle) {
  guarded(env, [&] { rotatez(modelof(env, self), angle); });
}

JNIEXPORT void JNICALL Java_xa_o(JNIEnv* env, jobject self, jint angle) {
  guarded(env, [&] { rotatexnormals(modelof(env, self), angle); });
}

JNIEXPORT void JNICALL Java_xa_C(JNIEnv* env, jobject self, jint angle) {
  guarded(env, [&] { rotateynormals(modelof(env, self), angle); });
}

JNIEXPORT void JNICALL Java_xa_i(JNIEnv* env, jobject self, jint angle) {
  guarded(env, [&] { rotateznormals(modelof(env, self), angle); });
}

JNIEXPORT void JNICALL Java_xa_a(JNIEnv* env, jobject self, jint x, jint y, jint z) {
  guarded(env, [&] { translate(modelof(env, self), {x, y, z}); });
}

JNIEXPORT void JNICALL Java_xa_L(JNIEnv* env, jobject self) {
  guarded(env, [&] { mirror(modelof(env, self)); });
}

JNIEXPORT void JNICALL Java_xa_n(JNIEnv* env, jobject self, jint x, jint y, jint z) {
  guarded(env, [&] { scale(modelof(env, self), {x, y, z}); });
}

// Both colours are cut to 16 bits: 65541 is taken as 5, and -1 as 65535.
JNIEXPORT void JNICALL Java_xa_q(JNIEnv* env, jobject self, jint from, jint to) {
  guarded(env, [&] { recolour(modelof(env, self), uint16_t(from), uint16_t(to)); });
}

// Ids are cut in the same way as the colours of xa.q, so -1 and 65535 name the same texture here.
JNIEXPORT void JNICALL Java_xa_u(JNIEnv* env, jobject self, jint from, jint to) {
  guarded(env, [&] { retexture(modelof(env, self), uint16_t(from), uint16_t(to)); });
}

// Stores the value and does nothing else: this call refreshes nothing that was worked out from the
// old one.
JNIEXPORT void JNICALL Java_xa_X(JNIEnv* env, jobject self, jint ambient) {
  guarded(env, [&] { modelof(env, self).ambient = ambient; });
}

JNIEXPORT void JNICALL Java_xa_A(JNIEnv* env, jobject self, jint contrast) {
  guarded(env, [&] { modelof(env, self).contrast = contrast; });
}

JNIEXPORT jint JNICALL Java_xa_Y(JNIEnv* env, jobject self) {
  return guarded(env, [&] { return modelof(env, self).ambient; });
}

JNIEXPORT jint JNICALL Java_xa_pa(JNIEnv* env, jobject self) {
  return guarded(env, [&] { return modelof(env, self).contrast; });
}

JNIEXPORT jint JNICALL Java_xa_k(JNIEnv* env, jobject self) {
  return boundof(env, self, &modelbounds::hradius);
}

JNIEXPORT jint JNICALL Java_xa_g(JNIEnv* env, jobject self) {
  return boundof(env, self, &modelbounds::radius);
}

JNIEXPORT jint JNICALL Java_xa_ta(JNIEnv* env, jobject self) {
  return boundof(env, self, &modelbounds::minx);
}

JNIEXPORT jint JNICALL Java_xa_MA(JNIEnv* env, jobject self) {
  return boundof(env, self, &modelbounds::maxx);
}

JNIEXPORT jint JNICALL Java_xa_B(JNIEnv* env, jobject self) {
  return boundof(env, self, &modelbounds::miny);
}

JNIEXPORT jint JNICALL Java_xa_l(JNIEnv* env, jobject self) {
  return boundof(env, self, &modelbounds::maxy);
}

JNIEXPORT jint JNICALL Java_xa_Z(JNIEnv* env, jobject self) {
  return boundof(env, self, &modelbounds::minz);
}

JNIEXPORT jint JNICALL Java_xa_S(JNIEnv* env, jobject self) {
  return boundof(env, self, &modelbounds::maxz);
}

JNIEXPORT jintArray JNICALL Java_xa_sa(JNIEnv* env, jobject self, jobject placement, jint divisor) {
  // The return type is spelled out because the lambda returns both nullptr and a jintArray, from
  // which none could be deduced.
  return guarded(env, [&]() -> jintArray {
    const model& mesh = modelof(env, self);
    const auto box = screenbox(mesh, getnativeid<matrixobject>(env, placement), divisor);
    // Without a box Java gets null, and no array is allocated.
    if (!box) return nullptr;
    // NewIntArray answers null when the heap is full, so its result is checked before it is
    // filled.
    jintArray result = succeeded(env->NewIntArray(jsize(box->size())));
    storeints(env, "box", result, *box);
    return result;
  });
}

JNIEXPORT jobject JNICALL Java_xa_EA(JNIEnv* env, jobject self, jobject offered) {
  return guarded(env, [&] {
    model& mesh = modelof(env, self);
    // castshadow calls back with the slot that getshadow is to work on. Java gets the object that
    // castshadow returns, which need not be the offered one.
    return castshadow(env, offered, [&](shadowslot& slot) { getshadow(mesh, slot); });
  });
}

JNIEXPORT void JNICALL Java_xa_da(JNIEnv* env, jobject self, jint mode, jint packed, jobject first,
                                  jobject second, jint x, jint y, jint z) {
  // Without a first ground the call does nothing, and it returns before self is even looked up.
  if (first == nullptr) return;
  guarded(env, [&] {
    model& mesh = modelof(env, self);
    const ground& under = getnativeid<ground>(env, first);
    // The second ground may be absent, and is then handed on as a null pointer to its heights.
    const ground* above = optionalnativeid<ground>(env, second);
    conformtoground(mesh, {fitmode(mode),
                           packed,
                           under.heights(),
                           above == nullptr ? nullptr : &above->heights(),
                           {x, y, z}});
  });
}
