#include "moonquill/core/implementation/value_arena.h"

#include <algorithm>
#include <cstdlib>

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
  std::size_t dataSize;
};

namespace {

// The size of the blocks that are kept for reuse; the first blocks of a
// small document are smaller, so that it does not hold a large one.
constexpr std::size_t kBlockSize = 32 * 1024;
constexpr std::size_t kSmallestBlockSize = 1024;
// The header keeps the data behind it aligned for any node.
constexpr std::size_t kHeaderSize = alignof(std::max_align_t);
// Enough for the nodes of a document of several megabytes of text.
constexpr std::size_t kMaximumCachedBlocks = 32 * 1024 * 1024 / kBlockSize;

// Blocks of freed arenas, shared by all threads. Never destroyed: values in
// objects with static storage may be freed after it would have been.
class BlockCache
{
public:
  static BlockCache& Get()
  {
    static BlockCache* const cache = new BlockCache();
    return *cache;
  }

  // A standard block from the cache, or null.
  ValueArena::Block* Take()
  {
    const std::lock_guard<std::mutex> lock(mMutex);
    ValueArena::Block* const block = mBlocks;
    if (block != nullptr) {
      mBlocks = block->next;
      --mCount;
    }
    return block;
  }

  // Keeps the standard blocks of the list while there is room; frees the
  // rest.
  void Give(ValueArena::Block* blocks)
  {
    std::unique_lock<std::mutex> lock(mMutex);
    while (blocks != nullptr) {
      ValueArena::Block* const next = blocks->next;
      if (blocks->dataSize == kBlockSize && mCount < kMaximumCachedBlocks) {
        blocks->next = mBlocks;
        mBlocks = blocks;
        ++mCount;
        MQ_POISON_MEMORY(reinterpret_cast<char*>(blocks) + kHeaderSize, kBlockSize);
      }
      else {
        std::free(blocks);
      }
      blocks = next;
    }
  }

private:
  std::mutex mMutex;
  ValueArena::Block* mBlocks = nullptr;
  std::size_t mCount = 0;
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
  BlockCache::Get().Give(mBlocks);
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
  Block* block = dataSize == kBlockSize ? BlockCache::Get().Take() : nullptr;
  if (block == nullptr) {
    block = static_cast<Block*>(std::malloc(kHeaderSize + dataSize));
    if (block == nullptr) {
      throw std::bad_alloc();
    }
    block->dataSize = dataSize;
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
