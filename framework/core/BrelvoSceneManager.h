#pragma once
// A scene manager with no behaviour of its own: a scene may carry it as the
// holder that other components find through its singleton accessor.
#include "framework/core/SingletonBehaviour.h"

class BrelvoSceneManager : public SingletonBehaviour<BrelvoSceneManager> {};
