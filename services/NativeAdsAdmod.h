#pragma once
// Holder of the native-ad state: no behaviour yet. Its ad unit ids come from
// the settings asset; none live in code.
#include <string>
#include <vector>

#include "framework/core/SingletonBehaviour.h"

struct BrelvoSettings;

class NativeAdsAdmod : public SingletonBehaviour<NativeAdsAdmod> {
public:
    bool nativeLoaded = false;
    std::vector<std::string> admobNativeID;
    const BrelvoSettings* brelvoSettings = nullptr;
};
