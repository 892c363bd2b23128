#pragma once
// The activation step the game tick runs for every monster before its update, one of three
// ways by list (the tick gives the order of the lists and where the shooters fire):
// - NearWizard (acid, king skulls, small skulls) and NearWizardPutFirst (spiders, knights,
//   spider kings, bosses): a waiting monster starts once the wizard is within 200 units of its
//   start; a due fade step and a due respawn are taken (the second tests the respawn first);
//   fading and respawn countdowns count down.
// - Turret (skulls, fire generators): a waiting monster starts at once, whatever the distance,
//   and its waiting flag is left alone.
#include "mobs/MobCommon.h"

enum class MobStep { NearWizard, NearWizardPutFirst, Turret };

// Runs the activation step; each test reads wobject_on as the one before left it. Answers
// whether the kind's update is due (wobject_on is 1).
bool ActivateMob(MobCommon& mob, MobStep step);
