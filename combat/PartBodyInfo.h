#pragma once
// The body parts a zombie throws at its death for one skin number: the
// template names of the parts, in throwing order.
#include <string>
#include <vector>

struct PartBodyInfo {
    int id = 0;  // skin number
    std::vector<std::string> listPartBody;
};
