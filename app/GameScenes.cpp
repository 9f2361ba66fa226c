#include "GameScenes.h"

#include <string>

#include "battle/CameraController.h"
#include "battle/DarkModeControl.h"
#include "battle/LevelZombieManager.h"
#include "battle/MissionIngameManager.h"
#include "battle/LevelTemplate.h"
#include "battle/LineToolTypes.h"
#include "battle/HomeBattlefieldTemplates.h"
#include "battle/ItemEffectTemplates.h"
#include "battle/PickupTemplates.h"
#include "battle/ZombieModeManager.h"
#include "battle_ui/BuyItemPopupTemplate.h"
#include "battle_ui/CountdownContinue.h"
#include "battle_ui/GamePlayUI.h"
#include "battle_ui/GamePlayUITemplate.h"
#include "battle_ui/GameplayMenu.h"
#include "battle_ui/GameplayMenuTemplate.h"
#include "battle_ui/TryCharacterPopupTemplate.h"
#include "battle_ui/LosePopupTemplate.h"
#include "battle_ui/NewUnlockItemPopupTemplate.h"
#include "battle_ui/RevivePopupTemplate.h"
#include "battle_ui/WinPopupTemplate.h"
#include "battle_ui/MissionIngamePopupTemplate.h"
#include "combat/BossTemplates.h"
#include "combat/DroneTemplates.h"
#include "combat/ShotTemplates.h"
#include "combat/SquadMemberTemplate.h"
#include "combat/WeaponClasses.h"
#include "combat/ZombieTemplates.h"
#include "data/AddItemEffectManager.h"
#include "data/AddItemEffectTemplates.h"
#include "data/GameData.h"
#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/CameraFollow.h"
#include "engine/CameraShake.h"
#include "engine/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/VibrationManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/FrameworkTemplates.h"
#include "meta/framework/SettingPopupTemplate.h"
#include "meta/ShopItemIngamePopupTemplate.h"
#include "framework/core/PersistentObject.h"
#include "framework/pool/PoolingManager.h"
#include "framework/flow/SceneLoadManager.h"
#include "meta/framework/SplashSceneManager.h"
#include "framework/text/TextData.h"
#include "framework/core/TimeManager.h"
#include "framework/flow/TransitionFX.h"
#include "meta/AchievementPopupTemplate.h"
#include "meta/AchievementTemplates.h"
#include "meta/CharacterPopupTemplate.h"
#include "meta/DecorPopupTemplate.h"
#include "meta/SelectLevelPopupTemplate.h"
#include "meta/HeroCardListTemplate.h"
#include "meta/HomePopupTemplate.h"
#include "meta/IAPShopPopupTemplate.h"
#include "meta/IAPManager.h"
#include "meta/NewCharacterPopupTemplate.h"
#include "meta/NewSkinPopupTemplate.h"
#include "meta/UpgradeCharacterTemplate.h"
#include "meta/LoadIconByID.h"
#include "services/API.h"
#include "services/AdsFakeTemplate.h"
#include "services/AppOpenAdManager.h"
#include "services/GDPRPopup.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/IronScrManager.h"
#include "services/LoadingPanel.h"
#include "services/MobileNotificationManager.h"
#include "services/MoreGameFullManagerTemplate.h"
#include "services/MoregameItemUiTemplate.h"
#include "services/MoregameManager.h"
#include "services/NetworkManager.h"
#include "services/ToastMgr.h"
#include "services/TrackingManager.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using engine::World;

// Half the height of the play scene's view, world units.
constexpr float kCameraSize = 9.0f;
// The darkness: a square overlay this many units a side, faded to this
// alpha over this many seconds.
constexpr float kDarknessSize = 60.0f;
constexpr float kDarknessAlpha = 0.72f;
constexpr float kDarknessFade = 0.6f;

// Says in the log that the play scene runs, and what it shows.
class PlaySceneReport : public engine::Component {
public:
    void OnFirstFrame() override {
        engine::Log::Info(std::string("GamePlay: first frame, ") +
                          (GameplayMenu::isGamePlay ? "battle" : "home screen") + " showing");
    }
};

RectTransform* Panel(World& world, const char* name, engine::Transform& parent) {
    RectTransform* rect = RectTransform::Create(world, name, &parent);
    rect->Stretch();
    return rect;
}

engine::Image* FullImage(World& world, const char* name, engine::Transform& parent, Color color) {
    auto* image = Panel(world, name, parent)->gameObject().AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

engine::Text* Label(World& world, const char* name, engine::Transform& parent, std::string text, float size,
                    Vec2 position, Vec2 box) {
    RectTransform* rect = RectTransform::Create(world, name, &parent);
    rect->SetSizeDelta(box);
    rect->SetAnchoredPosition(position);
    auto* label = rect->gameObject().AddComponent<engine::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetAlignment(engine::TextAlignment::MiddleCenter);
    label->SetColor({1, 1, 1, 1});
    label->SetRaycastTarget(false);
    return label;
}

// The UI root of a scene: a canvas with the menu stack on it.
GameObject* MakeCanvas(World& world) {
    RectTransform* rect = RectTransform::Create(world, "Canvas");
    rect->gameObject().AddComponent<engine::Canvas>()->SetSortingLayerName("UI");
    rect->gameObject().AddComponent<CanvasManager>();
    return &rect->gameObject();
}

// The keep-alive object: the loader and the overlay, and the services when
// `withServices` (the splash's, which the whole run keeps).
void MakePersistent(World& world, bool withServices) {
    GameObject* persistent = world.CreateObject("Persistent");
    persistent->AddComponent<PersistentObject>();
    persistent->AddComponent<SceneLoadManager>();
    TransitionFX::CreateOverlay(world, &persistent->transform());
    if (!withServices) return;
    engine::Transform& root = persistent->transform();
    world.CreateObject("FirebaseRemote", &root)->AddComponent<Brelvo::FirebaseService::FirebaseRemote>();
    world.CreateObject("TrackingManager", &root)->AddComponent<Brelvo::Analytics::TrackingManager>();
    world.CreateObject("Toast", &root)->AddComponent<ToastMgr>();
    GameObject* apiObject = world.CreateObject("API", &root);
    API* api = apiObject->AddComponent<API>();
    GameObject* loading = world.CreateObject("Loading", &apiObject->transform());
    loading->SetActive(false);
    loading->AddComponent<LoadingPanel>();
    api->loadingObj = loading;
    api->adsManager = world.CreateObject("Ads", &apiObject->transform())->AddComponent<IronScrManager>();
    world.CreateObject("AppOpenAdManager", &root)->AddComponent<AppOpenAdManager>();
    world.CreateObject("MoregameManager", &root)->AddComponent<MoregameManager>();
    world.CreateObject("MobileNotificationManager", &root)->AddComponent<MobileNotificationManager>()
        ->mobileNotificationConfigAND = engine::Engine::Current().assets().Load<MobileNotificationConfig>("MobileNotificationConfig");
}

void BuildSplash(World& world) {
    engine::Log::Info("Scene Spl: building");
    world.CreateObject("GameData")->AddComponent<GameData>();
    // The hero icons the roster, the hero cards and the lottery show.
    LoadIconByID::Build(world);
    GameObject* canvas = MakeCanvas(world);
    engine::Transform& ui = canvas->transform();
    FullImage(world, "Background", ui, {0.07f, 0.09f, 0.16f, 1});
    engine::Text* logo = Label(world, "Logo", ui, "SQUAD GAME", 120, {0, 120}, {1000, 200});
    logo->SetColor({0.98f, 0.78f, 0.22f, 1});
    Label(world, "Tagline", ui, "Lead the squad. Survive the horde.", 44, {0, -40}, {1000, 80});

    // The no-internet panel, hidden until the splash finds the device offline.
    engine::Image* panel = FullImage(world, "NoInternetPanel", ui, {0, 0, 0, 0.85f});
    panel->SetRaycastTarget(true);
    engine::Transform& panelRoot = panel->transform();
    Label(world, "Message", panelRoot, "No internet connection", 60, {0, 120}, {1000, 120});
    RectTransform* retry = RectTransform::Create(world, "RetryButton", &panelRoot);
    retry->SetSizeDelta({420, 140});
    retry->SetAnchoredPosition({0, -80});
    retry->gameObject().AddComponent<engine::Image>()->SetColor({0.2f, 0.55f, 0.95f, 1});
    retry->gameObject().AddComponent<engine::Button>()->onClick.AddListener([] {
        NetworkManager::Instance()->RetryButtonClick();
    });
    Label(world, "Label", retry->transform(), "RETRY", 56, {0, 0}, {420, 140});
    panel->gameObject().SetActive(false);

    world.CreateObject("AudioManager")->AddComponent<AudioManager>();
    MakePersistent(world, true);
    world.CreateObject("NetworkManager")->AddComponent<NetworkManager>()->panel = &panel->gameObject();
    world.CreateObject("SplashSceneManager")->AddComponent<SplashSceneManager>()->logo = &logo->gameObject();
    world.CreateObject("GDPRPopup")->AddComponent<GDPRPopup>();
}

// The main camera with its follow (which the level's bounds limit), shake
// and the battle's wrapper.
void MakeMainCamera(World& world) {
    GameObject* go = world.CreateObject("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition({0, 0, -10});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(kCameraSize);
    go->AddComponent<engine::CameraFollow>();
    go->AddComponent<engine::CameraShake>();
    go->AddComponent<CameraController>();
}

// The darkness of dark levels: an overlay over the level that follows the
// squad, darkened and cleared by its animator's triggers.
void MakeDarkness(World& world) {
    GameObject* go = world.CreateObject("DarkMode");
    auto* animator = go->AddComponent<engine::Animator>();
    auto* dark = go->AddComponent<DarkModeControl>();
    GameObject* content = world.CreateObject("Content", &go->transform());
    auto* cover = content->AddComponent<engine::SpriteRenderer>();
    cover->SetSprite("Darkness");
    cover->SetColor({0, 0, 0, 0});
    cover->SetSortingLayerName("AboveWall");
    content->transform().SetLocalScale({kDarknessSize, kDarknessSize, 1});
    engine::AnimationClip idle;
    engine::AnimationClip darken;
    darken.duration = kDarknessFade;
    darken.tracks.push_back({"Content", engine::AnimatedProperty::Alpha, {{0, 0}, {kDarknessFade, kDarknessAlpha}}});
    engine::AnimationClip clear;
    clear.duration = kDarknessFade;
    clear.tracks.push_back({"Content", engine::AnimatedProperty::Alpha, {{0, kDarknessAlpha}, {kDarknessFade, 0}}});
    animator->AddState("Idle", std::move(idle));
    animator->AddState("Dark", std::move(darken));
    animator->AddState("CloseDark", std::move(clear));
    animator->SetDefaultState("Idle");
    animator->AddTransition(DarkModeControl::kDarkTrigger, "Dark");
    animator->AddTransition(DarkModeControl::kCloseTrigger, "CloseDark");
    dark->animator = animator;
    dark->content = content;
    content->SetActive(false);
}

void BuildGamePlay(World& world) {
    engine::Log::Info("Scene GamePlay: building");
    // Progress first: the counters and every other reader find it loaded.
    world.CreateObject("GameData")->AddComponent<GameData>();
    // The hero icons the roster, the hero cards and the lottery show.
    LoadIconByID::Build(world);
    GameObject* canvas = MakeCanvas(world);
    engine::Transform& ui = canvas->transform();
    // The level's map shows behind the menus: the canvas has no background.
    GamePlayUITemplate::Build(world, *canvas);

    // The counters at the top, which the reward fly-in aims at.
    engine::Text* coins = Label(world, "CoinCounter", ui, "0", 48, {-220, 860}, {360, 90});
    coins->gameObject().AddComponent<TextData>()->textType = TextType::Coin;
    engine::Text* diamonds = Label(world, "DiamondCounter", ui, "0", 48, {220, 860}, {360, 90});
    diamonds->gameObject().AddComponent<TextData>()->textType = TextType::Diamond;
    engine::Text* rewardSpot = Label(world, "RewardSpot", ui, "", 40, {0, 0}, {10, 10});

    world.CreateObject("AudioManager")->AddComponent<AudioManager>();
    // The battle's and the rewards' haptics (zombie deaths, items, payments).
    world.CreateObject("VibrationManager")->AddComponent<VibrationManager>();
    MakePersistent(world, false);
    // Listed before its first frame builds the pools (it reads the list when created).
    auto* pools = world.CreateObject("PoolingManager")->AddComponent<PoolingManager>();
    // The battle's pooled objects: pickups first (their coin is the one that
    // pays; the reward fly-in's own coin entry comes after and is passed
    // over for the same key), then shots, the drone, zombies and bosses.
    auto& poolList = pools->gameObjectPoolingInfo;
    for (auto&& entries : {PickupTemplates::PoolEntries(), ItemEffectTemplates::PoolEntries(),
                           AddItemEffectTemplates::PoolEntries(),
                           ShotTemplates::PoolEntries(), DroneTemplates::PoolEntries(),
                           ZombieTemplates::PoolEntries(), BossTemplates::PoolEntries(),
                           HomeBattlefieldTemplates::PoolEntries()})
        poolList.insert(poolList.end(), entries.begin(), entries.end());
    world.CreateObject("TimeManager")->AddComponent<TimeManager>();
    world.CreateObject("IAPManager")->AddComponent<IAPManager>();
    auto* flyIn = world.CreateObject("AddItemEffectManager")->AddComponent<AddItemEffectManager>();
    flyIn->canvasUI = canvas->GetComponent<engine::Canvas>();
    flyIn->posRewardUI = rewardSpot->GetComponent<RectTransform>();
    flyIn->posCoinUI = coins->GetComponent<RectTransform>();
    flyIn->posDiamondUI = diamonds->GetComponent<RectTransform>();
    // The achievement store outlives scene loads: a second one removes itself.
    world.engine().templates().Instantiate(AchievementTemplates::kStore);
    // The camera before the level: the level director hands it its bounds.
    MakeMainCamera(world);
    world.CreateObject("MissionIngameManager")->AddComponent<MissionIngameManager>();
    // The battle state pushes the menu ("MainUI/GameplayMenu") when it wakes.
    world.CreateObject("ZombieModeManager")->AddComponent<ZombieModeManager>();
    MakeDarkness(world);
    // Last: the loader builds the saved level as its child when it wakes.
    world.CreateObject("LevelZombieManager")->AddComponent<LevelZombieManager>();
    world.CreateObject("PlayScene")->AddComponent<PlaySceneReport>();
}

}  // namespace

void RegisterGameScenes(engine::Engine& engine) {
    RegisterFrameworkTemplates(engine);
    RegisterSettingPopupTemplate(engine);
    RegisterAdsFakeTemplates(engine);
    RegisterMoreGameFullManagerTemplate(engine);
    RegisterMoregameItemUiTemplate(engine);
    RegisterShopItemIngamePopupTemplate(engine);
    RegisterMissionIngamePopupTemplate(engine);
    GameplayMenuTemplate::Register(engine);
    BuyItemPopupTemplate::Register(engine);
    RegisterTryCharacterPopupTemplate(engine);
    WinPopupTemplate::Register(engine);
    RevivePopupTemplate::Register(engine);
    LosePopupTemplate::Register(engine);
    NewUnlockItemPopupTemplate::Register(engine);
    AchievementTemplates::Register(engine.templates());
    RegisterAchievementPopupTemplate(engine);
    RegisterCharacterPopupTemplate(engine);
    RegisterSelectLevelPopupTemplate(engine);
    RegisterDecorPopupTemplate(engine);
    UpgradeCharacterTemplate::Register(engine);
    HeroCardListTemplate::Register(engine);
    RegisterNewCharacterPopupTemplate(engine);
    RegisterNewSkinPopupTemplate(engine);
    RegisterHomePopupTemplate(engine);
    RegisterIAPShopPopupTemplate(engine);
    AddItemEffectTemplates::Register(engine.templates());
    // The squad, its shots and its enemies.
    WeaponClasses::RegisterWeaponClasses();
    SquadMemberTemplate::RegisterSquadMemberTemplates(engine.templates());
    ShotTemplates::Register(engine.templates());
    DroneTemplates::Register(engine.templates());
    ZombieTemplates::Register(engine.templates());
    BossTemplates::Register(engine.templates());
    PickupTemplates::Register(engine.templates());
    ItemEffectTemplates::Register(engine.templates());
    LevelTemplate::Register(engine.templates());
    RegisterLineToolTypes();
    HomeBattlefieldTemplates::Register(engine.templates());
    engine.scenes().Register("Spl", BuildSplash);
    engine.scenes().Register("GamePlay", BuildGamePlay);
}
