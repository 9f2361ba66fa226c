#pragma once
// The menu and popup stack, the screen's UI root, the band kept free for a
// banner ad, the back-key poll and the loading overlay.
//
// Layout. The component sits on the canvas of each scene (listed first, so
// its rectangles exist before anyone else's OnCreate). When it is created it
// builds, under its canvas, the full-screen rectangle "UI" holding the four
// layer rectangles "Background", "Menu", "Popup", "AlwaysOnTop" (child index
// = layer value), and the full-screen rectangle "Ads" beside it. On an
// object without a canvas it adds a RectTransform and a Canvas first.
//
// Stack. Its state is static (one per run of the application, that is per
// Engine) and outlives scene changes: one ordered list of open menus per
// layer (the last entry is the layer's top) and a cache of closed, inactive
// instances per identifier (newest reused first). Menus are templates at
// `DefaultDataPath` + identifier (engine/Templates.h); an instance is
// instantiated inactive under its layer's rectangle, so its OnCreate and
// OnShow first run when Push activates it, before its Init.
// A menu whose object has been destroyed (its scene unloaded while it was
// open on Background or AlwaysOnTop, or code destroyed it) counts as absent
// everywhere: it is dropped from its layer list and its cache entry the next
// time the stack looks at them, and is never handed out or called.
//
// Back key. Every frame (Tick) the top menu of the Menu layer gains the
// frame's real time as active time; then, unless the loading overlay shows
// or the application is unfocused, a held back key calls HandleSafeChoice of
// the top menu of the highest non-empty layer, at most once per 0.15 s of
// real time.
//
// All on the main thread; nothing here waits: Push and the Pops act before
// they return (a popup's close animation is the popup's own business, see
// BaseUIPopup.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/GlobalUIInfo.h"
#include "framework/core/SingletonObject.h"

namespace engine {
class Camera;
class Canvas;
class Engine;
class GameObject;
class RectTransform;
}  // namespace engine

class SystemLoadingPopup;

class CanvasManager : public SingletonObject<CanvasManager> {
public:
    static constexpr float kBackKeyRepeat = 0.15f;  // real seconds between two back-key calls
    static constexpr float kReferenceHeight = 1080;

    // Per-instance: the real time before which the back key is ignored.
    float mLastBackeyTime = -1;

    // ---- static state --------------------------------------------------
    static engine::Canvas* UICanvas();
    static engine::RectTransform* UIRectTrans();
    static engine::RectTransform* AdsRectTrans();
    static float ScreenScale();
    static const std::string& DefaultDataPath();  // "Prefabs/UI/" until Init sets it
    // Optional observers; nothing in the game sets them.
    static void SetEventOnMenuPushed(std::function<void(BaseUIMenu*)> fn);
    static void SetEventOnMenuPopped(std::function<void(BaseUIMenu*)> fn);

    // ---- the stack ----------------------------------------------------
    // Sets the template folder, then pushes the scene's default menu and
    // returns it (none when it has no template).
    static BaseUIMenu* Init(std::string_view dataPath, std::string_view defaultMenuIdentifier,
                            const InitParams& initParams = {});
    // Opens a menu: the newest cached instance of the identifier, else a new
    // one from its template. A Menu-layer menu first closes every open popup.
    // Then: activate (OnShow runs), append to its layer, Init(initParams),
    // active time 0, drawn last of its layer, EventOnMenuPushed. An
    // identifier that is already open opens a second instance. No template
    // (or one whose root has no BaseUIMenu): an error line and none.
    static BaseUIMenu* Push(std::string_view identifier, const InitParams& initParams = {});
    // Closes `menu`: removed from its layer, then destroyed (`destroy`) or
    // deactivated into its identifier's cache (its OnHide runs now).
    // True when closed, or when there was nothing to close (the menu is gone
    // or its layer holds no menu); false when it is not open.
    static bool PopSelf(const engine::Ref<BaseUIMenu>& menu, bool destroy = false);
    // Closes the first open menu with that identifier (layers 0 to 3, oldest
    // first within a layer) into the cache; false when none is open.
    static bool Pop(std::string_view identifier);
    // Calls Pop() of the layer's top menu, if any.
    static void PopTop(eUILayer layer);
    // Calls Pop() of every menu of the layer, newest first, over a copy of the list.
    static void PopAllLayer(eUILayer layer);
    // PopAllLayer(Popup), PopAllLayer(Menu), then forgets the cache. Run on
    // every scene change; Background and AlwaysOnTop menus stay open.
    static void ClearAllUI();
    static void ClearAllCacheUI();

    // ---- queries --------------------------------------------------------
    static bool IsPopupShow();
    static bool IsPopupShow(std::string_view identifier);
    // The top menu of the highest non-empty layer at or below `topLayer`.
    static BaseUIMenu* GetCurrentMenu(eUILayer topLayer = eUILayer::AlwaysOnTop);
    static BaseUIMenu* GetCurrentMenuByLayer(eUILayer layer);
    static int GetUIStackCount(eUILayer layer);
    // The first open menu with the identifier (layers 0 to 3, oldest first).
    static BaseUIMenu* IsSpecificUIShown(std::string_view identifier);
    // An open menu with the identifier; else its newest cached instance (left
    // in the cache); else, with `autoCreated`, a new inactive instance put
    // into the cache; else none.
    static BaseUIMenu* GetMenu(std::string_view identifier, bool autoCreated = false);
    // Caches the menu (its object's name becomes its identifier when it has
    // none) and deactivates it.
    static void AddUIToCache(BaseUIMenu* menu);
    // Every open menu, layer 0 first, oldest first within a layer.
    static std::vector<BaseUIMenu*> GetAllOpenedUI();
    // Destroys every cached instance that may be destroyed and is not open;
    // logs the identifier of each one kept; drops emptied cache entries.
    static void DestroyAllUICanDestroy();
    // Cached instances of an identifier (for tests and tools).
    static int GetCacheCount(std::string_view identifier);

    static void SetRenderCamera(engine::Camera* newCamera);

    // ---- banner band ----------------------------------------------------
    // The "UI" rectangle gives up a band of `height` canvas units at the top
    // or the bottom, and "Ads" is set to cover exactly that band.
    static void SetAdsBannerSize(bool top, float height);
    // The same band, taken from one layer's rectangle instead of "UI".
    static void SetAdsBannerSize(bool top, float height, eUILayer layer);
    // Band height = ceiling of the "Ads" rectangle's width times the ratio.
    static void SetAdsBannerSizeByRatio(bool top, float ratioByWidth);
    // Gives "Ads" an image (added when missing) of that colour / sprite.
    static void SetBannerBackgroundColor(float r, float g, float b, float a);
    static void SetBannerBackgroundSprite(const std::string& sprite);

    // ---- loading overlay ------------------------------------------------
    // Makes the overlay object "SystemLoadingPopup" under the canvas on
    // first use (it is never part of the stack), then shows or hides it.
    static void ShowSystemLoadingPopup(bool show);
    static bool IsSystemLoadingScreenShowing();
    static SystemLoadingPopup* LoadingPopup();

    // Builds the layout (see the header comment).
    void OnCreate() override;
    // Active time of the Menu top, then the back-key poll.
    void Tick() override;

    struct State;

private:
    static State& S();
    static bool EnsureLayout();
    static engine::RectTransform* LayerRect(eUILayer layer);
    // Loads a new inactive instance under its layer's rectangle; none (and an
    // error line) without a template.
    static BaseUIMenu* LoadMenu(std::string_view identifier);
    static void ApplyBand(engine::RectTransform& band, bool top, float height);
};
