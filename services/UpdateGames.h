#pragma once
// A button that opens this or another game's store page (an update prompt).
#include <string>

#include "engine/Component.h"

class UpdateGames : public engine::Component {
public:
    std::string androidPackage;
    std::string iosAppID;  // not read

    // Opens the store page of `androidPackage` (a refused id is a warning).
    void OnPressMoreGameButton();
};
