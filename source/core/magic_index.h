#ifndef CORE_MAGIC_INDEX_H
#define CORE_MAGIC_INDEX_H

// An index that stands in for a pointer into the one registered store of its
// element type: a global vector of T. Indices stay meaningful when the
// vector reallocates, and a 32-bit index is half a pointer, which keeps the
// quad tree's nodes and triangle lists small. Each element type has its own
// store, registered by whoever owns the vector (SetStore) and withdrawn by
// it before the vector goes away (UnregisterStore). Main thread only.

#include <cstdint>
#include <vector>

namespace Core {

template<typename T>
class MagicIndex
{
public:
  static constexpr std::uint32_t kInvalidIndex = 0xFFFFFFFF;

  // The invalid index.
  constexpr MagicIndex() = default;
  constexpr explicit MagicIndex(std::uint32_t index) : mIndex(index) {}

  // Makes store the vector that every index of T refers to; null leaves no
  // store, so that no index is valid.
  static void SetStore(std::vector<T>* store) { sStore = store; }

  // Withdraws store when it is the registered one; another registered
  // store stays.
  static void UnregisterStore(const std::vector<T>* store)
  {
    if (sStore == store) {
      sStore = nullptr;
    }
  }

  // The registered store, or null.
  static std::vector<T>* GetStore() { return sStore; }

  // A store is registered, the index is not the invalid one and lies in the
  // store.
  bool IsValid() const { return sStore != nullptr && mIndex != kInvalidIndex && mIndex < sStore->size(); }

  // The element in the registered store; the index must be valid.
  T& operator*() const { return (*sStore)[mIndex]; }
  T* operator->() const { return &(*sStore)[mIndex]; }

  std::uint32_t GetIndex() const { return mIndex; }

  bool operator==(const MagicIndex& other) const { return mIndex == other.mIndex; }
  bool operator!=(const MagicIndex& other) const { return mIndex != other.mIndex; }

private:
  std::uint32_t mIndex = kInvalidIndex;
  inline static std::vector<T>* sStore = nullptr;
};

}  // namespace Core

#endif
