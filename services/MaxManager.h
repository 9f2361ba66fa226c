#pragma once
// An ads manager kept for a third mediation: no ad work of its own (every
// operation is the base's).
#include "services/AdsManager.h"

class MaxManager : public AdsManager {};
