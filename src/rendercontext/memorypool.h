#pragma once

#include <cstdint>

#include "rendercontext/rendercontext.h"
#include "util/memorymanager/memorymanager.h"
#include "util/observer.h"

namespace tempera {

// The memory manager that Java makes: it asks the client to release memory before it grows.
class memorypool final : public memorymanager {
 public:
  static constexpr const char* noun = "memory pool";
  static constexpr bool reentrant = true;

  memorypool(rendercontext& context, int32_t capacity)
      : memorymanager(capacity), context_(&context) {}

  void requirelive() const { context_.require(rendercontext::noun); }

  // Null once the context is destroyed.
  rendercontext* context() const { return context_.get(); }

 private:
  void lowmemory() override {
    if (context_.get() != nullptr) context_.get()->host().releasememory();
  }

  observer<rendercontext> context_;
};

}  // namespace tempera
