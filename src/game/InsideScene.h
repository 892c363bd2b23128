#pragma once
// The play scene "Inside".
void RegisterInsideScene();
