/*
 * DelayBehavior takes one step off its timer per simulation and pops in the step the time runs
 * out. KillBehavior passes its entity to the manager that holds it, or reports and pops when there
 * is none.
 */
#include "moonquill/express/behaviors/delay_behaviors.h"

#include "moonquill/core/error.h"
#include "moonquill/game/entity.h"
#include "moonquill/game/entity_manager.h"

namespace MoonquillExpress::Behaviors {

DelayBehavior::DelayBehavior(Moonquill::Game::Entity& entity, const Moonquill::Game::GameTimer& time) :
  EntityBehaviorInterface(entity),
  mTimeLeft(time)
{
}

DelayBehavior::~DelayBehavior() = default;

void DelayBehavior::OnSimulate()
{
  // DecrementStep reports true in the step the time is spent, so a time of 0 pops on the very
  // first step.
  if (mTimeLeft.DecrementStep()) {
    GetEntity().PopBehavior();
  }
}

KillBehavior::KillBehavior(Moonquill::Game::Entity& entity) :
  EntityBehaviorInterface(entity)
{
}

KillBehavior::~KillBehavior() = default;

void KillBehavior::OnSimulate()
{
  Moonquill::Game::Entity& entity = GetEntity();
  Moonquill::Game::EntityManager* manager = entity.GetEntityManager();
  if (nullptr == manager) {
    // The pop comes before the report, so the report is not repeated on later steps.
    entity.PopBehavior();
    mq_error_if(true, "mqExternalError: KillBehavior cannot remove an entity of type '%s': no entity manager holds it.",
                entity.GetEntityType().c_str());
    return;
  }
  manager->RemoveEntity(&entity);
}

}  // namespace MoonquillExpress::Behaviors
