#ifndef MOONQUILL_CORE_IMPLEMENTATION_VALUE_ARENA_H
#define MOONQUILL_CORE_IMPLEMENTATION_VALUE_ARENA_H

// Memory for the nodes of one document read from JSON text. A reader makes
// a node for every string, array, structure and member; taking each one from
// the system allocator and handing each one back alone cost more than the
// reading itself. An arena cuts the nodes out of large blocks instead and
// gives the blocks back together, once the last node made in it is gone:
// to a pool of blocks reserved once for all documents, from which the next
// document takes them with their pages already mapped, or, for the blocks
// taken beyond the pool, to the system.
//
// Every container made in an arena (NewNode) holds one reference to it, so a
// value moved out of its document keeps the memory alive by itself. Freeing
// a piece gives nothing back: an arena grows only while one of its
// containers grows, and a reader sizes each container once.
//
// Under AddressSanitizer freed pieces are poisoned, so that a node used
// after its value is gone is still caught.
//
// The reading thread has the arena to itself until it calls Share(); from
// then on the nodes may travel between threads, so references are counted
// atomically and allocations lock.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>

namespace mqImplementation {

class ValueArena
{
public:
  // An arena holding one reference for the caller. expectedSize sizes the
  // first block taken from the system when the pool has none left, so that
  // a small document does not keep a large one.
  static ValueArena* Create(std::size_t expectedSize);

  ValueArena(const ValueArena&) = delete;
  ValueArena& operator=(const ValueArena&) = delete;

  // At least kMinimumAlignment, so that no two pieces share the granule in
  // which AddressSanitizer tracks poisoning.
  void* Allocate(std::size_t size, std::size_t alignment)
  {
    alignment = alignment < kMinimumAlignment ? kMinimumAlignment : alignment;
    if (mShared) {
      const std::lock_guard<std::mutex> lock(mMutex);
      return AllocateAlone(size, alignment);
    }
    return AllocateAlone(size, alignment);
  }

  void AddReference()
  {
    if (mShared) {
      mSharedReferences.fetch_add(1, std::memory_order_relaxed);
    }
    else {
      ++mReferences;
    }
  }

  // Gives back count references; frees the arena with its last one.
  void Release(long count = 1);

  // Ends the creating thread's sole use; called once, before any node made
  // here can reach another thread.
  void Share();

  // Marks a freed piece as unusable, for AddressSanitizer.
  static void Forget(void* piece, std::size_t size);

  // A piece of memory the arena cuts nodes from.
  struct Block;

private:
  static constexpr std::size_t kMinimumAlignment = 8;

  explicit ValueArena(std::size_t firstBlockSize);
  ~ValueArena();

  void* AllocateAlone(std::size_t size, std::size_t alignment)
  {
    const std::uintptr_t cursor = reinterpret_cast<std::uintptr_t>(mCursor);
    const std::size_t padding = ((cursor + alignment - 1) & ~std::uintptr_t{alignment - 1}) - cursor;
    if (padding + size <= static_cast<std::size_t>(mLimit - mCursor)) {
      char* const start = mCursor + padding;
      mCursor = start + size;
      return start;
    }
    return AllocateInNewBlock(size, alignment);
  }

  void* AllocateInNewBlock(std::size_t size, std::size_t alignment);

  Block* mBlocks = nullptr;
  char* mCursor = nullptr;
  char* mLimit = nullptr;
  std::size_t mNextBlockSize;
  bool mShared = false;
  long mReferences = 1;
  std::atomic<long> mSharedReferences{0};
  std::mutex mMutex;
};

// Allocates from an arena, or from the heap when it has none. A container
// copied from an arena's container is a heap container: copies outlive
// documents and are changed freely.
template<typename T>
class ArenaAllocator
{
public:
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  ArenaAllocator() noexcept = default;
  explicit ArenaAllocator(ValueArena* arena) noexcept : mArena(arena) {}
  template<typename U>
  ArenaAllocator(const ArenaAllocator<U>& other) noexcept : mArena(other.Arena())
  {
  }

  T* allocate(std::size_t count)
  {
    if (mArena == nullptr) {
      return std::allocator<T>().allocate(count);
    }
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
      throw std::bad_array_new_length();
    }
    return static_cast<T*>(mArena->Allocate(count * sizeof(T), alignof(T)));
  }

  void deallocate(T* pointer, std::size_t count) noexcept
  {
    if (mArena == nullptr) {
      std::allocator<T>().deallocate(pointer, count);
    }
    else {
      ValueArena::Forget(pointer, count * sizeof(T));
    }
  }

  ArenaAllocator select_on_container_copy_construction() const { return ArenaAllocator(); }

  ValueArena* Arena() const { return mArena; }

  friend bool operator==(const ArenaAllocator& left, const ArenaAllocator& right)
  {
    return left.mArena == right.mArena;
  }
  friend bool operator!=(const ArenaAllocator& left, const ArenaAllocator& right)
  {
    return left.mArena != right.mArena;
  }

private:
  ValueArena* mArena = nullptr;
};

// A T made in arena, holding one reference to it.
template<typename T, typename... Arguments>
T* NewInArena(ValueArena* arena, Arguments&&... arguments)
{
  void* const memory = arena->Allocate(sizeof(T), alignof(T));
  T* const object = new (memory) T(std::forward<Arguments>(arguments)...);
  arena->AddReference();
  return object;
}

// The references given back while this thread destroys a tree of nodes,
// gathered and given back together once its outermost node is gone: one
// atomic operation for a whole document instead of one for each node.
// Until then the nodes still hold the arena, so none of it goes early.
class ReleaseBatch
{
public:
  static ReleaseBatch& OfThisThread()
  {
    thread_local ReleaseBatch batch;
    return batch;
  }

  void Open() { ++mDepth; }

  void Add(ValueArena* arena)
  {
    if (arena != mArena) {
      Flush();
      mArena = arena;
    }
    ++mCount;
  }

  void Close()
  {
    if (--mDepth == 0) {
      Flush();
    }
  }

private:
  void Flush()
  {
    if (mCount > 0) {
      mArena->Release(mCount);
    }
    mArena = nullptr;
    mCount = 0;
  }

  int mDepth = 0;
  ValueArena* mArena = nullptr;
  long mCount = 0;
};

// Destroys what NewInArena made, and gives back its reference.
template<typename T>
void DeleteInArena(T* object, ValueArena* arena)
{
  ReleaseBatch& batch = ReleaseBatch::OfThisThread();
  batch.Open();
  object->~T();
  ValueArena::Forget(object, sizeof(T));
  batch.Add(arena);
  batch.Close();
}

// A container (string, vector, map on an ArenaAllocator) made in arena, or
// on the heap when arena is null; the allocator goes after arguments.
template<typename Node, typename... Arguments>
Node* NewNode(ValueArena* arena, Arguments&&... arguments)
{
  using Allocator = typename Node::allocator_type;
  if (arena == nullptr) {
    return new Node(std::forward<Arguments>(arguments)..., Allocator());
  }
  return NewInArena<Node>(arena, std::forward<Arguments>(arguments)..., Allocator(arena));
}

// Destroys a node NewNode made, and gives back its reference.
template<typename Node>
void DeleteNode(Node* node)
{
  ValueArena* const arena = node->get_allocator().Arena();
  if (arena == nullptr) {
    delete node;
  }
  else {
    DeleteInArena(node, arena);
  }
}

// The arena of one document while a reader fills it: the reader's thread
// has it alone until the reader is done; from then on it belongs to the
// values made in it.
class DocumentArena
{
public:
  explicit DocumentArena(std::size_t expectedSize) : mArena(ValueArena::Create(expectedSize)) {}
  ~DocumentArena()
  {
    mArena->Share();
    mArena->Release();
  }
  DocumentArena(const DocumentArena&) = delete;
  DocumentArena& operator=(const DocumentArena&) = delete;

  ValueArena* Get() const { return mArena; }

private:
  ValueArena* const mArena;
};

}  // namespace mqImplementation

#endif
