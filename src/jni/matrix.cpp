/*
 * Gives the Java class `qa` a matrix to set, combine and map points with. `pa` ties a new matrix
 * to the Java object, the methods after it reach that matrix through matrixof(), and `p` destroys
 * it. Points and offsets come in as integers, and mapped points are cut back to integers on the
 * way out, so a chain of mapped points loses its fractions at each step, while a product of
 * matrices is not cut here.
 */
#include "matrix/matrix.h"

#include "qa.h"
#include "runtime/binding.h"
#include "runtime/javaarray.h"

using namespace tempera;

namespace {

// The object is tied as a matrixobject and handed out as the matrix in it. Creation, lookup and
// destruction must all name matrixobject.
matrix& matrixof(JNIEnv* env, jobject object) { return getnativeid<matrixobject>(env, object); }

// Shared by the mappings that overwrite their input; `map` chooses the direction.
void mapinplace(JNIEnv* env, jobject self, jintArray point, vector3 (matrix::*map)(vector3) const) {
  // Found before the critical array is taken, since no JNI call may follow until its release.
  const matrix& transform = matrixof(env, self);
  criticalarray<int32_t> array(env, point);
  const auto p = requirelength("point", array.span(), 3);
  // All three coordinates are read into a vector before the first is written back, so the result
  // may replace its own input.
  std::ranges::copy(trunctoint((transform.*map)(tovector(p[0], p[1], p[2]))), p.begin());
}

}  // namespace

JNIEXPORT void JNICALL Java_qa_pa(JNIEnv* env, jobject self) {
  guarded(env, [&] { setnativeid<matrixobject>(env, self); });
}

JNIEXPORT void JNICALL Java_qa_p(JNIEnv* env, jobject self) {
  destroynativeid<matrixobject>(env, self);
}

JNIEXPORT void JNICALL Java_qa_v(JNIEnv* env, jobject self) {
  guarded(env, [&] { matrixof(env, self).identity(); });
}

JNIEXPORT void JNICALL Java_qa_g(JNIEnv* env, jobject self, jint angle) {
  guarded(env, [&] { matrixof(env, self).setrotatex(angle); });
}

JNIEXPORT void JNICALL Java_qa_ca(JNIEnv* env, jobject self, jint angle) {
  guarded(env, [&] { matrixof(env, self).setrotatey(angle); });
}

JNIEXPORT void JNICALL Java_qa_A(JNIEnv* env, jobject self, jint angle) {
  guarded(env, [&] { matrixof(env, self).setrotatez(angle); });
}

JNIEXPORT void JNICALL Java_qa_ea(JNIEnv* env, jobject self, jint angle) {
  guarded(env, [&] { matrixof(env, self).rotatex(angle); });
}

JNIEXPORT void JNICALL Java_qa_EA(JNIEnv* env, jobject self, jint angle) {
  guarded(env, [&] { matrixof(env, self).rotatey(angle); });
}

JNIEXPORT void JNICALL Java_qa_d(JNIEnv* env, jobject self, jint angle) {
  guarded(env, [&] { matrixof(env, self).rotatez(angle); });
}

JNIEXPORT void JNICALL Java_qa_U(JNIEnv* env, jobject self, jint x, jint y, jint z) {
  guarded(env, [&] { matrixof(env, self).settranslate(tovector(x, y, z)); });
}

JNIEXPORT void JNICALL Java_qa_W(JNIEnv* env, jobject self, jint x, jint y, jint z) {
  guarded(env, [&] { matrixof(env, self).translate(tovector(x, y, z)); });
}

JNIEXPORT void JNICALL Java_qa_YA(JNIEnv* env, jobject self, jint x, jint y, jint z, jint anglex,
                                  jint angley, jint anglez) {
  guarded(env, [&] { matrixof(env, self).setcamera({x, y, z}, {anglex, angley, anglez}); });
}

JNIEXPORT void JNICALL Java_qa_P(JNIEnv* env, jobject self, jint eyex, jint eyey, jint eyez,
                                 jint targetx, jint targety, jint targetz, jint upx, jint upy,
                                 jint upz) {
  guarded(env, [&] {
    // Nine jints in a row, so the grouping into eye, target and up rests on their order alone.
    matrixof(env, self).lookat(tovector(eyex, eyey, eyez), tovector(targetx, targety, targetz),
                               tovector(upx, upy, upz));
  });
}

JNIEXPORT void JNICALL Java_qa_k(JNIEnv* env, jobject self, jobject second, jobject first) {
  guarded(env, [&] {
    matrix& product = matrixof(env, self);
    const matrix& a = matrixof(env, second);
    // The product is complete before it is assigned, so `self` may also be one of the two
    // operands. `second` goes on the left and `first` on the right; swapping them gives another
    // matrix in general.
    product = matrix::multiply(a, matrixof(env, first));
  });
}

JNIEXPORT void JNICALL Java_qa_ha(JNIEnv* env, jobject self, jobject other) {
  guarded(env, [&] {
    matrix& copy = matrixof(env, self);
    copy = matrixof(env, other);
  });
}

JNIEXPORT void JNICALL Java_qa_KA(JNIEnv* env, jobject self, jintArray point) {
  guarded(env, [&] { mapinplace(env, self, point, &matrix::transform); });
}

JNIEXPORT void JNICALL Java_qa_wa(JNIEnv* env, jobject self, jintArray point) {
  guarded(env, [&] { mapinplace(env, self, point, &matrix::inversetransform); });
}

JNIEXPORT void JNICALL Java_qa_oa(JNIEnv* env, jobject self, jint x, jint y, jint z,
                                  jintArray out) {
  guarded(env, [&] {
    // Takes the point as numbers and writes to an array of its own, unlike mapinplace(), which
    // needs the point in the array.
    storeints(env, "out", out, trunctoint(matrixof(env, self).transform(tovector(x, y, z))));
  });
}

JNIEXPORT void JNICALL Java_qa_K(JNIEnv* env, jobject self, jint x, jint y, jint z, jintArray out) {
  guarded(env, [&] {
    // Differs from `oa` in calling rotate instead of transform.
    storeints(env, "out", out, trunctoint(matrixof(env, self).rotate(tovector(x, y, z))));
  });
}
