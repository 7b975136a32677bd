#pragma once

#include "runtime/exception.h"
#include "util/intrusivelist.h"

// Java destroys objects in any order, so one native object refers to another through an observer:
// a pointer that becomes null when what it points to is destroyed.
namespace tempera {

class observerlink : public listnode {
 public:
  virtual ~observerlink() = default;
  virtual void gone() = 0;

  // The object has let go of what it held, but lives on.
  virtual void emptied() {}
};

class observable {
 public:
  ~observable() { dismissobservers(); }

 protected:
  void dismissobservers() {
    while (!observers_.empty()) {
      observerlink& link = observers_.first();
      link.unlink();
      link.gone();
    }
  }

  void announceemptied() {
    for (observerlink& link : observers_) link.emptied();
  }

 private:
  template <class T>
  friend class observer;

  intrusivelist<observerlink> observers_;
};

template <class T>
class observer : private observerlink {
 public:
  explicit observer(T* object = nullptr) { observe(object); }
  observer(const observer& other) { *this = other; }
  observer& operator=(const observer& other) {
    if (this == &other) return *this;
    observe(other.object_);
    lost_ = other.lost_;
    return *this;
  }

  void observe(T* object) {
    unlink();
    object_ = object;
    lost_ = false;
    if (object != nullptr) static_cast<observable*>(object)->observers_.append(*this);
  }

  T* get() const { return object_; }

  // Raises IllegalStateException if the object, which `noun` names, has been destroyed.
  void require(const char* noun) const {
    if (lost_) throw IllegalStateException(formatted("its %s is destroyed", noun));
  }

 protected:
  void gone() override {
    object_ = nullptr;
    lost_ = true;
  }

 private:
  T* object_ = nullptr;
  bool lost_ = false;
};

}  // namespace tempera
