#pragma once
// Makes the scene line tools and the level look components (height
// sorting, area covers) available to level and scene data, with the
// operations their event lists may call. Called once at start-up.
void RegisterLineToolTypes();
