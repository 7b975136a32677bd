/*
 * Keeps a block, the handles on it and the shared byte count in step: handles cache the block's
 * address, and the last one to detach deletes the block.
 */
#include "util/memorymanager/allocatedmemory.h"

#include "util/memorymanager/poison.h"

namespace tempera {

memoryblock::memoryblock(std::byte* address, uint32_t length, uint32_t boundary)
    : data(address), size(length), alignment(boundary) {
  allocatedbytes += size;
  unpoison(data, size);
}

memoryblock::~memoryblock() {
  assert(handles.empty());
  // After releaseall the size is 0 already, so nothing is taken off allocatedbytes twice.
  shrink(0);
}

void memoryblock::setdata(std::byte* address) {
  data = address;
  for (blockhandle& handle : handles) handle.data_ = address;
}

void memoryblock::shrink(uint32_t newlength) {
  assert(newlength <= size);
  poison(data + newlength, size - newlength);
  allocatedbytes -= size - newlength;
  size = newlength;
}

void blockhandle::detach() {
  unlink();
  if (block_->handles.empty()) delete block_;
  block_ = nullptr;
  data_ = nullptr;
}

}  // namespace tempera
