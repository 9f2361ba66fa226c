#pragma once
// The kinds of level; each has its own start and completion rules (the
// level director's).
enum class LevelType { Normal = 0, Dark = 1, Mission = 2, Rescue = 3, Boss = 4, Bonus = 5 };
