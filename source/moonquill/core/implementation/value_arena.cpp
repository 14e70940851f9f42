#include "moonquill/core/implementation/value_arena.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define MQ_POISON_MEMORY(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define MQ_UNPOISON_MEMORY(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define MQ_POISON_MEMORY(address, size) ((void)(address), (void)(size))
#define MQ_UNPOISON_MEMORY(address, size) ((void)(address), (void)(size))
#endif

namespace mqImplementation {

struct ValueArena::Block
{
  Block* next;
};

namespace {

// Blocks stay below the size from which the system allocator maps fresh
// pages for each one. The first blocks a small document takes from the
// system are smaller, so that it does not hold a large one; those from the
// pool are only mapped where used.
constexpr std::size_t kBlockSize = 32 * 1024;
constexpr std::size_t kSmallestBlockSize = 1024;
// The header keeps the data behind it aligned for any node.
constexpr std::size_t kHeaderSize = alignof(std::max_align_t);
// The pool's region: the nodes of a document of several megabytes of text.
constexpr std::size_t kPoolBlockCount = 1024;

// Standard blocks cut from one region, reserved once, when the first
// document is read, and never given back. A freed document's blocks wait
// here for the next one: handed back to the system, they would come back as
// fresh pages, each costing more to map than reading what it holds. The
// region is only address space until a document uses it, and what the pool
// holds never changes from one document to the next. Shared by all threads;
// never destroyed, because values in objects with static storage may be
// freed after it would have been.
class BlockPool
{
public:
  static BlockPool& Get()
  {
    static BlockPool* const pool = new BlockPool();
    return *pool;
  }

  // A block of kBlockSize bytes of data, or null when all are in use.
  ValueArena::Block* Take()
  {
    const std::lock_guard<std::mutex> lock(mMutex);
    ValueArena::Block* block = mFree;
    if (block != nullptr) {
      mFree = block->next;
    }
    else if (mUntouched < kPoolBlockCount) {
      // Blocks never used are not linked up front, so that the region's
      // pages stay untouched until a document needs them.
      block = BlockAt(mUntouched++);
    }
    return block;
  }

  void Give(ValueArena::Block* block)
  {
    MQ_POISON_MEMORY(reinterpret_cast<char*>(block) + kHeaderSize, kBlockSize);
    const std::lock_guard<std::mutex> lock(mMutex);
    block->next = mFree;
    mFree = block;
  }

  bool Owns(const ValueArena::Block* block) const
  {
    const char* const address = reinterpret_cast<const char*>(block);
    return address >= mRegion && address < mRegion + kPoolBlockCount * kStride;
  }

private:
  static constexpr std::size_t kStride = kHeaderSize + kBlockSize;

  BlockPool() : mRegion(static_cast<char*>(std::malloc(kPoolBlockCount * kStride)))
  {
    if (mRegion == nullptr) {
      throw std::bad_alloc();
    }
    MQ_POISON_MEMORY(mRegion, kPoolBlockCount * kStride);
  }

  ValueArena::Block* BlockAt(std::size_t index) const
  {
    char* const address = mRegion + index * kStride;
    MQ_UNPOISON_MEMORY(address, kHeaderSize);
    return reinterpret_cast<ValueArena::Block*>(address);
  }

  std::mutex mMutex;
  char* const mRegion;
  ValueArena::Block* mFree = nullptr;
  std::size_t mUntouched = 0;
};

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
  BlockPool& pool = BlockPool::Get();
  while (mBlocks != nullptr) {
    Block* const next = mBlocks->next;
    if (pool.Owns(mBlocks)) {
      pool.Give(mBlocks);
    }
    else {
      std::free(mBlocks);
    }
    mBlocks = next;
  }
}

void ValueArena::Release(long count)
{
  if (mShared) {
    if (mSharedReferences.fetch_sub(count, std::memory_order_acq_rel) == count) {
      delete this;
    }
  }
  else if ((mReferences -= count) == 0) {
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
  const bool own = needed > kBlockSize / 4 && mBlocks != nullptr;
  Block* block = own ? nullptr : BlockPool::Get().Take();
  std::size_t dataSize = kBlockSize;
  if (block == nullptr) {
    dataSize = own ? needed : std::max(mNextBlockSize, needed);
    block = static_cast<Block*>(std::malloc(kHeaderSize + dataSize));
    if (block == nullptr) {
      throw std::bad_alloc();
    }
  }
  char* const data = reinterpret_cast<char*>(block) + kHeaderSize;
  MQ_UNPOISON_MEMORY(data, dataSize);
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
