#ifndef MOONQUILL_CORE_NONCOPYABLE_H
#define MOONQUILL_CORE_NONCOPYABLE_H

namespace Moonquill::Core {

// Base of objects that must not be copied or assigned (managers, players,
// anything that owns a GL or audio resource).
class Noncopyable
{
protected:
  Noncopyable() {}
  ~Noncopyable() {}

public:
  Noncopyable(const Noncopyable&) = delete;
  Noncopyable& operator=(const Noncopyable&) = delete;
};

}  // namespace Moonquill::Core

#endif
