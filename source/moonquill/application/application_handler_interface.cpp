/*
 * Gives every hook of the handler interface an empty body, so a handler may override only the
 * hooks it needs and the shell can still call each hook.
 */
#include "moonquill/application/application_handler_interface.h"

namespace Moonquill::Application {

// The destructor is declared pure virtual, yet it still needs this body because the destructor of
// each derived handler calls it.
ApplicationHandlerInterface::~ApplicationHandlerInterface() {}

void ApplicationHandlerInterface::OnWindowOpen() {}

void ApplicationHandlerInterface::OnWindowClose() {}

void ApplicationHandlerInterface::OnBecomeActive() {}

void ApplicationHandlerInterface::OnBecomeInactive() {}

void ApplicationHandlerInterface::OnRealtimeUpdate() {}

void ApplicationHandlerInterface::OnMenuAction(const std::uint16_t& /*menuIdentifier*/,
                                               const std::uint16_t& /*itemIdentifier*/)
{
}

void ApplicationHandlerInterface::OnDialogAction(const std::uint16_t& /*dialogIdentifier*/,
                                                 const std::uint16_t& /*controlIdentifier*/)
{
}

void ApplicationHandlerInterface::CollectWindowProperties(WindowProperties& /*properties*/) {}

void ApplicationHandlerInterface::OnContextCreated() {}

void ApplicationHandlerInterface::OnContextDestroyed() {}

}  // namespace Moonquill::Application
