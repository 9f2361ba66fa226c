#pragma once
// The debug actions that grant everything at once (every character, every
// skin) exist only in debug builds: builds without NDEBUG, or a build
// configured with -DSQUADGAME_DEBUG_ACTIONS=1 (a test build that exercises
// them). Release builds never contain them.
#ifndef SQUADGAME_DEBUG_ACTIONS
#ifdef NDEBUG
#define SQUADGAME_DEBUG_ACTIONS 0
#else
#define SQUADGAME_DEBUG_ACTIONS 1
#endif
#endif
