#ifndef MOONQUILL_CORE_IMPLEMENTATION_MEMBER_NAME_ORDER_H
#define MOONQUILL_CORE_IMPLEMENTATION_MEMBER_NAME_ORDER_H

#include <string>

namespace mqImplementation {

// Byte order of member names, as std::less<std::string>. Names mostly differ
// in their first byte, which is compared here before a call compares the
// rest: readers place members by the million.
struct MemberNameOrder
{
  bool operator()(const std::string& left, const std::string& right) const
  {
    if (!left.empty() && !right.empty() && left[0] != right[0]) {
      return static_cast<unsigned char>(left[0]) < static_cast<unsigned char>(right[0]);
    }
    return left < right;
  }
};

}  // namespace mqImplementation

#endif
