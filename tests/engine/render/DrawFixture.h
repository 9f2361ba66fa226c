#pragma once
// An engine over its own temporary assets folder (with a sprites/ folder
// holding one real picture, "hero": 4 x 2 pixels), a main camera at the
// origin looking at z = 0 with the default orthographic size 5 on a
// 1080 x 1920 screen (192 pixels per world unit), and a draw system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace rendertest {

inline constexpr float kPixelsPerUnit = 192;  // 1920 px / (2 x 5 units)
inline constexpr float kCentreX = 540;
inline constexpr float kCentreY = 960;

// A valid 4 x 2 RGBA PNG (red).
inline const unsigned char kHeroPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x04, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x7f, 0xa8, 0x7d, 0x63, 0x00, 0x00, 0x00, 0x12, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x19, 0x33, 0xa0, 0x0b, 0x00, 0x00, 0x0f, 0x21,
    0x0f, 0xf1, 0x04, 0x37, 0xc6, 0x9f, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testsupport::MakeTempFolder("draw");
        std::filesystem::create_directories(folder_ / "assets" / "sprites" / "ui");
        std::ofstream(folder_ / "assets" / "sprites" / "hero.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(kHeroPng), sizeof(kHeroPng));
        engine::Log::SetEnabled(true);
        engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{folder_ / "data", folder_ / "assets"});
        engine_->device().SetScreenSize(1080, 1920);
        drawing_ = std::make_unique<engine::DrawSystem>(*engine_);
        auto* cam = world().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera_ = cam->AddComponent<engine::Camera>();
    }
    void TearDown() override {
        drawing_.reset();
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    engine::World& world() { return engine_->world(); }
    const engine::DrawList& list() const { return drawing_->list(); }
    void Frame(float dt = 1.0f / 60) { engine_->step(dt); }

    engine::SpriteRenderer* Sprite(const std::string& object, const std::string& sprite, const std::string& layer = "",
                                   int order = 0, engine::Vec3 position = {}) {
        auto* go = world().CreateObject(object);
        go->transform().SetPosition(position);
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(sprite);
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        return r;
    }

    // Object names of the list, in draw order.
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (const auto& item : list().items()) out.emplace_back(item.object());
        return out;
    }

    std::filesystem::path folder_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::DrawSystem> drawing_;
    engine::Camera* camera_ = nullptr;
};

}  // namespace rendertest
