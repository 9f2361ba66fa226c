/*
 * Gives each object a life token with an atomically counted id, dead once destroyed.
 */
#include "engine/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> gNextId{1};
}

Object::Object() : token_(std::make_shared<LifeToken>()) { token_->id = gNextId++; }

Object::~Object() { token_->alive = false; }

}  // namespace engine
