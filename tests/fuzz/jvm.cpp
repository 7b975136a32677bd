/*
 * Answers JNI calls from plain C++ objects and reports breaches of the rules it checks through
 * expect. A caller opens a frame, turns objects into references with pass, lets native code call
 * through env(), and takes the result with receive while that frame is still the innermost.
 * References, pins and the count of critical regions belong to the innermost frame; weak
 * references and the pending exception are shared by all frames. A JNI function first builds a
 * jnicall, which checks the state, and then maps references to objects with resolve.
 */
#include "jvm.h"

#include <algorithm>
#include <cstdarg>
#include <map>
#include <utility>

#include "finding.h"
#include "heap.h"

namespace tempera::fuzz::jvm {
namespace {

constexpr int localcapacity = 16;  // all that the JNI promises a native method

// References are numbers that are never used again, so a stale one is always noticed.
using referencetable = std::map<jobject, objectptr>;

struct pin {
  objectptr array;
  std::vector<std::byte> copy;  // exactly as long as the array, so that an overrun is seen
  bool critical;
};

struct framestate {
  // Kept apart from the locals, so arguments neither count towards localcapacity nor can be
  // removed by DeleteLocalRef.
  referencetable arguments;
  referencetable locals;
  // The key is the address of the copy's first byte, which is what the native code hands back on
  // release.
  std::map<void*, pin> pins;
  int criticalcount = 0;
};

std::vector<framestate> frames;
referencetable weaks;

// Numbers start at 1, so none equals the null reference, and a null target gets no entry. An
// object added twice gets two numbers, and each must be deleted on its own.
jobject add(referencetable& table, const objectptr& target) {
  static uintptr_t serial = 0;
  if (!target) return nullptr;
  return table.emplace(reinterpret_cast<jobject>(++serial), target).first->first;
}

template <class Reference = jobject>
Reference newlocal(const objectptr& target) {
  jobject reference = add(frames.back().locals, target);
  // Checked after the insertion: the sixteenth live local passes and the seventeenth is a finding.
  // Deleting one makes room again.
  expect(frames.back().locals.size() <= localcapacity, "local references do not pile up");
  return static_cast<Reference>(reference);
}

// Searches the innermost frame only, so a reference from an outer call is a finding here, just
// like a weak or null one.
objectptr resolve(jobject reference, std::string_view typeprefix = {}) {
  for (const referencetable* table : {&frames.back().arguments, &frames.back().locals}) {
    const auto found = table->find(reference);
    if (found == table->end()) continue;
    // A prefix is enough: "[" accepts "[I" as well as "[L", and the empty default accepts any
    // object.
    expect(found->second->type.starts_with(typeprefix), "an object has the type that is asked for");
    return found->second;
  }
  expect(false, "a reference is not null, deleted, weak or of another call");
  return nullptr;
}

enum allowed { ordinarily = 0, withexception = 1, incritical = 2 };

// Opens every JNI function.
class jnicall {
 public:
  // The flags in `when` lift one ban each; the default keeps both, and a critical release lifts
  // both.
  explicit jnicall(int when = ordinarily) {
    expect((when & withexception) != 0 || !pending, "no JNI call with an exception pending");
    expect((when & incritical) != 0 || frames.back().criticalcount == 0,
           "no JNI call in a critical region");
  }

  // False, with an OutOfMemoryError pending, when the library's ration does not cover the bytes.
  bool allocate(uint64_t bytes) const {
    if (account_->grant(memorykind::java, bytes)) return true;
    pending = newobject("java/lang/OutOfMemoryError", "Java heap space");
    return false;
  }

 private:
  // Must stay declared before own_. Members are initialised in this order, so the ration in force
  // is read before own_ is built.
  ration* account_ = charging::current;
  charging own_{nullptr};
};

// Pins an array by handing out a copy of its elements. A critical pin may be taken inside another
// critical region, an ordinary one may not.
void* acquire(jarray reference, std::string_view type, bool critical) {
  const jnicall call(critical ? incritical : ordinarily);
  const objectptr array = resolve(reference, type);
  expect(array->type != "[L", "only arrays of numbers are pinned");
  // Even a request for no bytes goes to the ration, so a refusal reaches the caller as null with
  // an exception pending.
  if (!call.allocate(0)) return nullptr;
  pin taken{array, array->elements, critical};
  // The data() of an empty vector may be null, which would look like a failure. Reserving one byte
  // gives an empty array an address of its own.
  taken.copy.reserve(1);
  void* elements = taken.copy.data();
  // Moving the vector keeps its buffer, so `elements` stays valid inside the map.
  frames.back().pins.emplace(elements, std::move(taken));
  frames.back().criticalcount += int(critical);
  return elements;
}

void release(jarray reference, void* elements, jint mode, bool critical) {
  const jnicall call(withexception | (critical ? incritical : ordinarily));
  // Taking the entry out first ends the pin whatever the mode, and a second release with the same
  // address finds nothing.
  const auto found = frames.back().pins.extract(elements);
  // Objects are compared, not references, so another live reference to the same array will do.
  expect(found && found.mapped().array == resolve(reference) && found.mapped().critical == critical,
         "elements are released once, as they were taken");
  const pin& taken = found.mapped();
  // Any mode but 0 declares the elements unwritten, so the copy must still equal the array.
  // Storing it back below then changes nothing.
  expect(mode == 0 || taken.copy == taken.array->elements, "an input array is not written");
  taken.array->elements = taken.copy;
  frames.back().criticalcount -= int(critical);
}

// Only Type is given by hand; Array and Element are deduced from the two table entries. The
// lambdas capture nothing, as they must to become plain function pointers.
template <char Type, class Array, class Element>
void serve(Element* (*&get)(JNIEnv*, Array, jboolean*),
           void (*&put)(JNIEnv*, Array, Element*, jint)) {
  get = [](JNIEnv*, Array array, jboolean*) {
    const char type[] = {'[', Type, 0};
    return static_cast<Element*>(acquire(array, type, false));
  };
  put = [](JNIEnv*, Array array, Element* elements, jint mode) {
    release(array, elements, mode, false);
  };
}

void servearrays(JNINativeInterface_& jni) {
  serve<'B'>(jni.GetByteArrayElements, jni.ReleaseByteArrayElements);
  serve<'S'>(jni.GetShortArrayElements, jni.ReleaseShortArrayElements);
  serve<'I'>(jni.GetIntArrayElements, jni.ReleaseIntArrayElements);
  jni.GetPrimitiveArrayCritical = [](JNIEnv*, jarray array, jboolean*) {
    return acquire(array, "[", true);
  };
  jni.ReleasePrimitiveArrayCritical = [](JNIEnv*, jarray array, void* elements, jint mode) {
    release(array, elements, mode, true);
  };
  jni.GetArrayLength = [](JNIEnv*, jarray array) {
    const jnicall call;
    return resolve(array, "[")->length;
  };
  jni.GetObjectArrayElement = [](JNIEnv*, jobjectArray reference, jsize index) {
    const jnicall call;
    const objectptr array = resolve(reference, "[L");
    expect(index >= 0 && index < array->length, "an index lies inside its array");
    // A null row yields a null reference and takes up no local.
    return newlocal(array->rows[index]);
  };
  jni.NewIntArray = [](JNIEnv*, jsize length) -> jintArray {
    const jnicall call;
    // Must come before the multiplication by sizeof, which would turn a negative length into a
    // huge unsigned size.
    expect(length >= 0, "the length of a new array is not negative");
    if (!call.allocate(length * sizeof(jint))) return nullptr;
    const objectptr array = newobject("[I");
    array->length = length;
    // New bytes are zero, as Java promises for a new array; a length of 3 gives 12 of them.
    array->elements.resize(length * sizeof(jint));
    return newlocal<jintArray>(array);
  };
}

void servereferences(JNINativeInterface_& jni) {
  // Accepts weak references only. Once the target counts as collected the answer is null, and the
  // weak reference itself must still be deleted.
  jni.NewLocalRef = [](JNIEnv*, jobject weak) {
    const jnicall call;
    expect(weaks.contains(weak), "a weak reference is not used once it is deleted");
    return weaks[weak]->collected ? nullptr : newlocal(weaks[weak]);
  };
  jni.DeleteLocalRef = [](JNIEnv*, jobject local) {
    const jnicall call(withexception);
    expect(frames.back().locals.erase(local) == 1, "a local reference is deleted once");
  };
  jni.NewWeakGlobalRef = [](JNIEnv*, jobject target) {
    const jnicall call;
    return call.allocate(0) ? add(weaks, resolve(target)) : nullptr;
  };
  jni.DeleteWeakGlobalRef = [](JNIEnv*, jweak weak) {
    const jnicall call(withexception);
    expect(weaks.erase(weak) == 1, "a weak reference is deleted once");
  };
  jni.GetJavaVM = [](JNIEnv*, JavaVM** out) {
    const jnicall call;
    static JNIInvokeInterface_ functions{};
    functions.GetEnv = [](JavaVM*, void** result, jint) { return *result = env(), JNI_OK; };
    static JavaVM vm{&functions};
    return *out = &vm, JNI_OK;
  };
}

// The id of a field or a method is its name, which the library gives as a literal.
template <class Id>
Id idof(JNIEnv*, jclass type, const char* name, const char*) {
  const jnicall call;
  resolve(type, "java/lang/Class");
  return reinterpret_cast<Id>(const_cast<char*>(name));
}

void serveobjects(JNINativeInterface_& jni) {
  jni.GetFieldID = idof<jfieldID>;
  jni.GetMethodID = jni.GetStaticMethodID = idof<jmethodID>;
  jni.FindClass = [](JNIEnv*, const char* name) {
    const jnicall call;
    return newlocal<jclass>(newobject("java/lang/Class", name));
  };
  jni.GetObjectClass = [](JNIEnv*, jobject of) {
    const jnicall call;
    return newlocal<jclass>(newobject("java/lang/Class", resolve(of)->type));
  };
  jni.IsInstanceOf = [](JNIEnv*, jobject tested, jclass type) -> jboolean {
    const jnicall call;
    // Compares class names exactly, so an instance of a subclass does not count.
    return resolve(tested)->type == resolve(type, "java/lang/Class")->text;
  };
  jni.NewStringUTF = [](JNIEnv*, const char* text) {
    const jnicall call;
    return newlocal<jstring>(newobject("java/lang/String", text));
  };
  // The field id is ignored: an object has a single long field, nativeid.
  jni.GetLongField = [](JNIEnv*, jobject holder, jfieldID) {
    const jnicall call;
    return resolve(holder)->nativeid;
  };
  jni.SetLongField = [](JNIEnv*, jobject reference, jfieldID, jlong value) {
    const jnicall call;
    object& holder = *resolve(reference);
    // Copies the holder while it still has the old id. Going from 5 to 7 leaves a copy with 5;
    // setting 0 leaves none.
    if (holder.nativeid != 0 && value != 0) displaced.push_back(std::make_shared<object>(holder));
    holder.nativeid = value;
  };
}

objectptr invoke(jobject receiver, jmethodID method, int argument = 0) {
  return runmethod(resolve(receiver), reinterpret_cast<const char*>(method), argument);
}

void servemethods(JNINativeInterface_& jni) {
  jni.CallBooleanMethodV = [](JNIEnv*, jobject receiver, jmethodID method, va_list arguments) {
    const jnicall call;
    // Reads one int without fail, so a boolean method must be called with one argument that is
    // passed as an int.
    return jboolean(invoke(receiver, method, va_arg(arguments, int)) != nullptr);
  };
  jni.CallVoidMethodV = [](JNIEnv*, jobject receiver, jmethodID method, va_list) {
    const jnicall call;
    invoke(receiver, method);
  };
  jni.CallObjectMethodV = [](JNIEnv*, jobject receiver, jmethodID method, va_list) {
    const jnicall call;
    const objectptr result = invoke(receiver, method);
    // With an exception pending the result is dropped, so no local is made for it.
    return pending ? nullptr : newlocal(result);
  };

  // There is no property "java.home", and so no JAWT.
  jni.CallStaticObjectMethodV = [](JNIEnv*, jclass, jmethodID, va_list) -> jobject {
    const jnicall call;
    return nullptr;
  };
}

void serveexceptions(JNINativeInterface_& jni) {
  jni.Throw = [](JNIEnv*, jthrowable thrown) {
    // Throwing is not allowed while another exception is pending; it must be cleared first.
    const jnicall call;
    return pending = resolve(thrown), JNI_OK;
  };
  jni.ThrowNew = [](JNIEnv*, jclass type, const char* message) {
    const jnicall call;
    return pending = newobject(resolve(type, "java/lang/Class")->text, message), JNI_OK;
  };
  jni.ExceptionOccurred = [](JNIEnv*) {
    const jnicall call(withexception);
    // Gives a new local on each call, to be deleted like any other, or null when nothing is
    // pending.
    return newlocal<jthrowable>(pending);
  };
  jni.ExceptionCheck = [](JNIEnv*) {
    const jnicall call(withexception);
    return jboolean(pending != nullptr);
  };
  jni.ExceptionClear = [](JNIEnv*) {
    const jnicall call(withexception);
    pending = nullptr;
  };
}

}  // namespace

JNIEnv* env() {
  static const JNINativeInterface_ functions = [] {
    // Entries that no filler sets stay null, so a JNI function newly used by the library must be
    // added to one of the fillers.
    JNINativeInterface_ jni{};
    for (auto fill : {servearrays, servereferences, serveobjects, servemethods, serveexceptions}) {
      fill(jni);
    }
    return jni;
  }();
  static JNIEnv instance{&functions};
  return &instance;
}

int weakreferencecount() { return int(weaks.size()); }

frame::frame() { frames.emplace_back(); }

// Pops the innermost frame, so frames must end in the reverse order of their making. Its
// references go stale with it.
frame::~frame() {
  expect(frames.back().pins.empty(), "no array is left pinned");
  frames.pop_back();
  if (frames.empty()) frames.shrink_to_fit();  // or it would count as a leak
}

jobject frame::pass(const objectptr& argument) { return add(frames.back().arguments, argument); }

// Must run before the frame ends, since the result is looked up among its arguments and locals.
objectptr frame::receive(jobject result) { return result == nullptr ? nullptr : resolve(result); }

}  // namespace tempera::fuzz::jvm
