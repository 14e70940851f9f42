#ifndef MOONQUILL_CORE_IMPLEMENTATION_SCALAR_BITS_H
#define MOONQUILL_CORE_IMPLEMENTATION_SCALAR_BITS_H

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace mqImplementation {

// For a value type whose union overlays a 64-bit integer with smaller
// scalars: the integer whose first bytes are value and the rest zero. Set
// as one whole store, the union is read back at once when the value is
// moved on; a float or bool stored over a zeroed integer makes that read
// wait for the two stores to merge, and readers move values by the million.
template<typename Scalar>
std::int64_t ScalarBits(Scalar value)
{
  static_assert(std::is_trivially_copyable<Scalar>::value && sizeof(Scalar) <= sizeof(std::int64_t),
                "the scalar must fit the integer");
  std::int64_t bits = 0;
  std::memcpy(&bits, &value, sizeof(value));
  return bits;
}

}  // namespace mqImplementation

#endif
