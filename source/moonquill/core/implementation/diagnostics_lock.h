#ifndef MOONQUILL_CORE_IMPLEMENTATION_DIAGNOSTICS_LOCK_H
#define MOONQUILL_CORE_IMPLEMENTATION_DIAGNOSTICS_LOCK_H

#include <mutex>

namespace mqImplementation {

// The one lock of the log and the error record. It is recursive because an
// error report holds it while it writes its block through the log. Created on
// first use so that reports made during static initialisation find it ready.
std::recursive_mutex& DiagnosticsMutex();

}  // namespace mqImplementation

#endif
