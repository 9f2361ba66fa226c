/*
 * Queues scene loads by name and carries them out when Process runs, each queued operation
 * counting its own frames. A finished load tears down the old scene, builds the new one through
 * its registered builder, and then tells whoever waits on the operation. Callers and the queue
 * share each operation, so progress and the activation flag can be used while it is pending.
 */
#include "engine/SceneManager.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!Has(name)) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: no scene of that name is registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = std::string(name);
    pending_.push_back(op);
    return op;
}

bool SceneManager::LoadScene(std::string_view name) { return LoadSceneAsync(name) != nullptr; }

void SceneManager::Process() {
    if (pending_.empty()) return;
    auto pending = pending_;  // loads asked during completion wait for the next frame
    for (auto& op : pending) {
        ++op->framesWaited_;
        if (op->framesWaited_ < framesToLoad_) {
            // Scales towards 0.9: with three frames to load, progress reads 0.3, then 0.6, and the
            // third pass completes the load.
            op->progress_ = 0.9f * static_cast<float>(op->framesWaited_) / static_cast<float>(framesToLoad_);
            continue;
        }
        // A held load stays queued and is looked at again in the next pass; loads behind it are
        // still processed.
        if (!op->allowSceneActivation) {
            op->progress_ = 0.9f;
            continue;
        }
        Complete(*op);
        std::erase(pending_, op);
    }
}

void SceneManager::Complete(AsyncOperation& op) {
    world_.UnloadAllButKept();
    world_.CreateScene(op.scene_);
    active_ = op.scene_;
    ++loads_;
    world_.BeginStaging();
    try {
        builders_.at(op.scene_)(world_);
    } catch (const std::exception& e) {
        // A builder that throws a standard exception does not stop the load: staging still ends,
        // and the operation is still marked done.
        Log::Error("Scene '" + op.scene_ + "' failed while building: " + e.what());
    }
    world_.EndStaging();
    op.done_ = true;
    op.progress_ = 1;
    // Moved out first, so a callback that registers another one cannot alter the list being
    // walked.
    auto callbacks = std::move(op.completed_);
    for (auto& fn : callbacks) fn();
}

}  // namespace engine
