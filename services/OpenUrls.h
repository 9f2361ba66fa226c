#pragma once
// A component scenes may carry; it has nothing to do yet.
#include "engine/Component.h"

class OpenUrls : public engine::Component {};
