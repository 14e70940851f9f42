/*
 * Provides the single recursive diagnostics mutex, created on first call.
 */
#include "moonquill/core/implementation/diagnostics_lock.h"

namespace mqImplementation {

std::recursive_mutex& DiagnosticsMutex()
{
  static std::recursive_mutex mutex;
  return mutex;
}

}  // namespace mqImplementation
