#include "moonquill/core/implementation/value_arena.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define MQ_POISON_MEMORY(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#else
#define MQ_POISON_MEMORY(address, size) ((void)(address), (void)(size))
#endif

namespace mqImplementation {

struct ValueArena::Block
{
  Block* next;
};

namespace {

// Blocks stay below the size from which the system allocator maps fresh
// pages for each one. The first blocks of a small document are smaller, so
// that it does not hold a large one.
constexpr std::size_t kBlockSize = 32 * 1024;
constexpr std::size_t kSmallestBlockSize = 1024;
// The header keeps the data behind it aligned for any node.
constexpr std::size_t kHeaderSize = alignof(std::max_align_t);

}  // namespace

ValueArena* ValueArena::Create(std::size_t expectedSize)
{
  return new ValueArena(std::clamp(expectedSize, kSmallestBlockSize, kBlockSize));
}

ValueArena::ValueArena(std::size_t firstBlockSize) : mNextBlockSize(firstBlockSize)
{
  AllocateInNewBlock(0, 1);
}

ValueArena::~ValueArena()
{
  while (mBlocks != nullptr) {
    Block* const next = mBlocks->next;
    std::free(mBlocks);
    mBlocks = next;
  }
}

void ValueArena::Release()
{
  if (mShared) {
    if (mSharedReferences.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      delete this;
    }
  }
  else if (--mReferences == 0) {
    delete this;
  }
}

void ValueArena::Share()
{
  mSharedReferences.store(mReferences, std::memory_order_relaxed);
  mShared = true;
}

void ValueArena::Forget(void* piece, std::size_t size)
{
  MQ_POISON_MEMORY(piece, size);
}

void* ValueArena::AllocateInNewBlock(std::size_t size, std::size_t alignment)
{
  const std::size_t needed = size + alignment - 1;
  // A piece too large for a shared block gets a block of its own, behind the
  // current one, which stays in use for the small pieces.
  const bool own = needed > mNextBlockSize / 4 && mBlocks != nullptr;
  const std::size_t dataSize = own ? needed : std::max(mNextBlockSize, needed);
  Block* const block = static_cast<Block*>(std::malloc(kHeaderSize + dataSize));
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  char* const data = reinterpret_cast<char*>(block) + kHeaderSize;
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(data);
  char* const start = data + (((address + alignment - 1) & ~std::uintptr_t{alignment - 1}) - address);
  if (own) {
    block->next = mBlocks->next;
    mBlocks->next = block;
    return start;
  }
  block->next = mBlocks;
  mBlocks = block;
  mCursor = start + size;
  mLimit = data + dataSize;
  mNextBlockSize = std::min(mNextBlockSize * 2, kBlockSize);
  return start;
}

}  // namespace mqImplementation
