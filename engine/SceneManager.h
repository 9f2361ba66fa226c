#pragma once
// Scenes by name, each made by a builder that creates its objects in the
// order the scene lists them. Loads are single-mode: when a load completes,
// every object not kept alive is torn down (OnHide, OnRemove, sequences
// stopped), then the new scene is built and activated.
//
// Loads are processed at the start of a frame. An asynchronous load is never
// done in the frame that asked for it: it completes after `framesToLoad`
// frames (default 1), and while `allowSceneActivation` is false its progress
// stops at 0.9. A plain `LoadScene` completes at the start of the next frame.
// Two loads asked back to back both complete, in order.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class World;

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    bool allowSceneActivation = true;
    // Called once when the load completes (after the new scene's OnCreate/OnShow).
    void OnCompleted(std::function<void()> fn) { completed_.push_back(std::move(fn)); }
    const std::string& sceneName() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    bool done_ = false;
    float progress_ = 0;
    int framesWaited_ = 0;
    std::vector<std::function<void()>> completed_;
};

class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world) : world_(world) {}

    void Register(std::string name, Builder builder);
    bool Has(std::string_view name) const { return builders_.count(std::string(name)) > 0; }

    // Unknown names log an error and give nullptr; nothing is unloaded.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    bool LoadScene(std::string_view name);
    const std::string& activeSceneName() const { return active_; }
    int loadCount() const { return loads_; }

    // How many frames an asynchronous load takes (headless simulation).
    void SetFramesToLoad(int frames) { framesToLoad_ = frames < 1 ? 1 : frames; }

    // Engine use: advance pending loads; called at the start of each frame.
    void Process();

private:
    void Complete(AsyncOperation& op);

    World& world_;
    std::unordered_map<std::string, Builder> builders_;
    std::vector<std::shared_ptr<AsyncOperation>> pending_;
    std::string active_;
    int framesToLoad_ = 1;
    int loads_ = 0;
};

}  // namespace engine
