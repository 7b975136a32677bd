#pragma once

#include "rendercontext/memorypool.h"
#include "rendercontext/rendercontext.h"
#include "util/memorymanager/memorymanager.h"
#include "util/observer.h"

namespace tempera {

// The base of what is made for a render context and may keep its arrays in a pool. Looking such an
// object up from Java runs requirelive, so its operations can count on both.
class resource {
 public:
  explicit resource(rendercontext& context, memorymanager* pool = nullptr)
      : context_(&context), pool_(pool) {}

  void requirecontext() const { context_.require(rendercontext::noun); }

  // For a call that reads only what the object keeps outside its pool.
  void requireowners() const {
    requirecontext();
    pool_.require(memorypool::noun);
  }

  void requirelive() const {
    requireowners();
    if (haspool()) pool().requireunreleased();
  }

  rendercontext& context() const { return *context_.get(); }
  bool haspool() const { return pool_.get() != nullptr; }
  memorymanager& pool() const { return *pool_.get(); }

 protected:
  void setpool(memorymanager* pool) { pool_.observe(pool); }

 private:
  observer<rendercontext> context_;
  observer<memorymanager> pool_;
};

}  // namespace tempera
