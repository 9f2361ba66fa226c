/*
 * Each overload hands its value to EnumName, so the text comes from the same member list as the
 * enum.
 */
#include "data/GameTypes.h"

std::string_view ToString(CharacterNameType type) { return EnumName(type); }
std::string_view ToString(ItemIngameType type) { return EnumName(type); }
std::string_view ToString(ItemResourceType type) { return EnumName(type); }
std::string_view ToString(ZombieType type) { return EnumName(type); }
std::string_view ToString(BossType type) { return EnumName(type); }
