#include "runtime/binding.h"

namespace tempera {

jlong bindingtable::add(bindingbase* object, kind of) {
  if (firstfree_ == UINT32_MAX) {
    if (slots_.size() == UINT32_MAX - 1) throw OutOfMemory({"too many native objects"});
    firstfree_ = uint32_t(slots_.size());
    slots_.push_back({.nextfree = UINT32_MAX});
  }
  const uint32_t index = firstfree_;
  slot& taken = slots_[index];
  firstfree_ = taken.nextfree;
  taken.object = object;
  taken.of = of;
  taken.generation += 1;
  return jlong(uint64_t(taken.generation) << 32 | index);
}

void bindingtable::remove(jlong id) {
  const auto index = uint32_t(uint64_t(id));
  slot& freed = slots_[index];
  freed.object = nullptr;
  freed.of = nullptr;
  freed.generation += 1;
  // A slot whose generation has come round to 0 would give again the ids of its first objects, so
  // it is never used again: its 16 bytes are a small price for never naming the wrong object.
  if (freed.generation == 0) return;
  freed.nextfree = firstfree_;
  firstfree_ = index;
}

void bindingtable::refuse(const char* noun) {
  throw IllegalStateException(
      formatted("the %s is destroyed, or its nativeid is not one the library gave it", noun));
}

}  // namespace tempera
