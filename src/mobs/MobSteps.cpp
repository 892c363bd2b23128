/*
 * Steps a monster through its activation states by wobject_on, calling Start, Creat or Put when
 * its number comes up.
 */
#include "mobs/MobSteps.h"

#include "world/GameScreen.h"

bool ActivateMob(MobCommon& mob, MobStep step) {
  if (mob.wobject_on() == 0) mob.SetWobjectOn(2);
  if (mob.wobject_on() == 2) {
    if (step == MobStep::Turret) {
      mob.Start();
    } else if (GameScreen::OverDistanceFromWiz(mob.ordMapPosition)) {
      mob.ActiveItem = false;
    } else {
      mob.Start();
      mob.ActiveItem = true;
    }
  }
  if (step == MobStep::NearWizard) {
    if (mob.wobject_on() == 3) mob.Creat();
    if (mob.wobject_on() == 7) mob.Put();
  } else {
    if (mob.wobject_on() == 7) mob.Put();
    if (mob.wobject_on() == 3) mob.Creat();
  }
  // Only 4 and above count down: a 4 becomes 3 here, so Creat falls due on the next call.
  if (mob.wobject_on() >= 4) mob.SetWobjectOn(mob.wobject_on() - 1);
  return mob.wobject_on() == 1;
}
