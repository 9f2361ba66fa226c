/*
 * Runs the menu stack: menus are built from templates and move between a cache keyed by identifier
 * and one open list per layer. Push takes a cached menu or loads one, activates it and appends it
 * to its layer; PopSelf removes it and caches or destroys it. These steps share one State held by
 * the engine, and menu code may run in the middle of them, so references are tested again
 * afterwards. EnsureLayout provides the canvas rectangles that loading needs. Tick counts the top
 * menu's time and hands the back key to the topmost menu.
 */
#include "framework/ui/CanvasManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/SystemLoadingPopup.h"

using engine::Ref;
using engine::RectTransform;

namespace {

using MenuList = std::vector<Ref<BaseUIMenu>>;

// Drops the menus whose object was destroyed (a scene unloaded under them).
MenuList& Prune(MenuList& list) {
    // A reference tests false once its object is gone. After pruning, callers may dereference the
    // elements until the next callback runs.
    std::erase_if(list, [](const Ref<BaseUIMenu>& m) { return !m; });
    return list;
}

std::vector<BaseUIMenu*> Raw(const MenuList& list) {
    std::vector<BaseUIMenu*> out;
    for (const auto& m : list)
        if (m) out.push_back(m.get());
    return out;
}

// Listed from bottom to top in enum order. OnCreate builds the rectangles in this order, which
// makes each child index equal its enum value, and searches over the layers meet the lowest one
// first.
constexpr std::array<eUILayer, kUILayerCount> kLayers = {eUILayer::Background, eUILayer::Menu, eUILayer::Popup,
                                                         eUILayer::AlwaysOnTop};

RectTransform* FullScreenRect(engine::World& world, const char* name, engine::Transform& parent) {
    RectTransform* rt = RectTransform::Create(world, name, &parent);
    rt->transform().SetLocalPosition({0, 0, 0});
    rt->transform().SetLocalScale({1, 1, 1});
    rt->Stretch();
    return rt;
}

}  // namespace

// The static state of the stack, one per run (an engine extension), so a
// restarted application starts with an empty stack as a new process would.
struct CanvasManager::State {
    explicit State(engine::Engine&) {}

    Ref<engine::Canvas> canvas;
    Ref<RectTransform> ui;
    Ref<RectTransform> ads;
    std::array<Ref<RectTransform>, kUILayerCount> layers;
    float screenScale = 1;
    std::string dataPath{GlobalUIInfo::UIDefaultPath};
    std::map<std::string, MenuList, std::less<>> cache;
    std::array<MenuList, kUILayerCount> opened;
    std::function<void(BaseUIMenu*)> onPushed;
    std::function<void(BaseUIMenu*)> onPopped;
    Ref<engine::GameObject> loading;
    Ref<SystemLoadingPopup> loadingPopup;

    MenuList& Layer(eUILayer layer) { return Prune(opened[static_cast<size_t>(layer)]); }
    MenuList& Entry(std::string_view identifier) {
        // The transparent comparator allows a lookup by string_view; a string is built only when a
        // new entry is added. An unknown identifier gains an empty list here, so pure queries use
        // find instead.
        auto it = cache.find(identifier);
        if (it == cache.end()) it = cache.emplace(std::string(identifier), MenuList{}).first;
        return Prune(it->second);
    }
    bool IsOpen(const Ref<BaseUIMenu>& menu) {
        for (eUILayer l : kLayers) {
            const MenuList& list = Layer(l);
            if (std::find(list.begin(), list.end(), menu) != list.end()) return true;
        }
        return false;
    }
};

CanvasManager::State& CanvasManager::S() { return engine::Engine::Current().Extension<State>(); }

// ---- static state ----------------------------------------------------------

engine::Canvas* CanvasManager::UICanvas() { return S().canvas.get(); }
RectTransform* CanvasManager::UIRectTrans() { return S().ui.get(); }
RectTransform* CanvasManager::AdsRectTrans() { return S().ads.get(); }
float CanvasManager::ScreenScale() { return S().screenScale; }
const std::string& CanvasManager::DefaultDataPath() { return S().dataPath; }
// There is one slot per event: setting a function replaces the earlier one, and an empty function
// turns the event off.
void CanvasManager::SetEventOnMenuPushed(std::function<void(BaseUIMenu*)> fn) { S().onPushed = std::move(fn); }
void CanvasManager::SetEventOnMenuPopped(std::function<void(BaseUIMenu*)> fn) { S().onPopped = std::move(fn); }

// ---- layout ------------------------------------------------------------------

void CanvasManager::OnCreate() {
    State& s = S();
    engine::World& world = gameObject().world();
    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    if (!canvas) {
        if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
        canvas = gameObject().AddComponent<engine::Canvas>();
    }
    s.canvas = canvas;
    RectTransform* ui = FullScreenRect(world, "UI", transform());
    s.ui = ui;
    s.ads = FullScreenRect(world, "Ads", transform());
    for (eUILayer l : kLayers) s.layers[static_cast<size_t>(l)] = FullScreenRect(world, UILayerName(l), ui->transform());
    // Dividing by the scale factor turns pixels into canvas units: 1920 pixels at factor 2 are 960
    // units. A canvas exactly kReferenceHeight units tall gives 1.
    s.screenScale = static_cast<float>(canvas->pixelHeight()) / canvas->scaleFactor() / kReferenceHeight;
}

bool CanvasManager::EnsureLayout() {
    // The reference reads null again once its rectangle is destroyed, so the layout is then
    // requested anew.
    if (S().ui) return true;
    I();  // the scene's canvas manager, or a new one on its own canvas
    // The manager's OnCreate is what fills in the rectangles, so the result depends on it having
    // run.
    return static_cast<bool>(S().ui);
}

RectTransform* CanvasManager::LayerRect(eUILayer layer) {
    if (!EnsureLayout()) return nullptr;
    return S().layers[static_cast<size_t>(layer)].get();
}

// ---- the stack -----------------------------------------------------------------

BaseUIMenu* CanvasManager::Init(std::string_view dataPath, std::string_view defaultMenuIdentifier,
                                const InitParams& initParams) {
    S().dataPath = std::string(dataPath);
    return Push(defaultMenuIdentifier, initParams);
}

BaseUIMenu* CanvasManager::LoadMenu(std::string_view identifier) {
    engine::Engine& eng = engine::Engine::Current();
    // The two parts are joined without a separator, so the data path has to bring its own: "UI/"
    // and "Shop" give "UI/Shop".
    const std::string path = S().dataPath + std::string(identifier);
    if (!eng.templates().Find(path)) {
        engine::Log::Error("CanvasManager: no template for menu '" + std::string(identifier) + "' at '" + path + "'");
        return nullptr;
    }
    // Checked before instantiating, so that no instance is left over when there is no layout to
    // hold it.
    if (!EnsureLayout()) return nullptr;
    engine::InstantiateOptions options;
    options.active = false;  // its callbacks wait for Push's activation
    engine::GameObject* go = eng.templates().Instantiate(path, nullptr, options);
    if (!go) return nullptr;  // the template failed to build; Templates logged it
    BaseUIMenu* menu = go->GetComponent<BaseUIMenu>();
    if (!menu) {
        engine::Log::Error("CanvasManager: template '" + path + "' has no menu component");
        eng.world().Destroy(go);
        return nullptr;
    }
    if (RectTransform* layer = LayerRect(menu->UILayer())) go->transform().SetParent(&layer->transform(), false);
    menu->UIIdentifier = std::string(identifier);
    return menu;
}

BaseUIMenu* CanvasManager::Push(std::string_view identifier, const InitParams& initParams) {
    Ref<BaseUIMenu> menu;
    {
        MenuList& entry = S().Entry(identifier);
        if (entry.empty()) {
            BaseUIMenu* made = LoadMenu(identifier);
            if (!made) return nullptr;
            entry.push_back(made);
        }
        menu = entry.back();
        // The instance cached last is reused first: from A, B the push takes B and leaves A.
        // Taking it out before any callback runs means a nested push of the same identifier cannot
        // receive this instance too.
        entry.pop_back();
    }  // callbacks below may change the cache: no reference into it is kept
    // A menu on the Menu layer closes the open popups before it appears. Their Pop runs menu code,
    // hence the test that follows.
    if (menu->UILayer() == eUILayer::Menu && GetUIStackCount(eUILayer::Popup) > 0) PopAllLayer(eUILayer::Popup);
    if (!menu) return nullptr;
    // OnShow runs here, while the menu is in neither the cache nor a layer list, so the queries do
    // not find it yet.
    menu->gameObject().SetActive(true);
    if (!menu) return nullptr;  // it destroyed itself when shown
    S().Layer(menu->UILayer()).push_back(menu);
    menu->Init(initParams);
    if (!menu) return nullptr;
    menu->ResetActiveTime();
    // A reused menu still has its old place among its siblings. Moving it last draws it above the
    // rest of its layer, in line with its place at the end of the list.
    menu->transform().SetAsLastSibling();
    if (S().onPushed) S().onPushed(menu.get());
    // Read from the reference again because the listener may have destroyed the menu; the caller
    // then gets null.
    return menu.get();
}

bool CanvasManager::PopSelf(const Ref<BaseUIMenu>& menu, bool destroy) {
    // A dead menu or an empty layer counts as already closed and gives true. False is returned
    // only when the layer holds other menus but not this one.
    if (!menu) return true;
    MenuList& list = S().Layer(menu->UILayer());
    if (list.empty()) return true;
    auto it = std::find(list.begin(), list.end(), menu);
    if (it == list.end()) return false;
    // Removed before deactivation, so a nested Pop from OnHide no longer finds it and cannot cache
    // it twice. The menu argument must not be a reference to an element of this list, as it is
    // still used after the erase.
    list.erase(it);
    BaseUIMenu* raw = menu.get();
    if (destroy) {
        menu->gameObject().world().Destroy(&menu->gameObject());
    } else {
        menu->gameObject().SetActive(false);
        // Hiding runs callbacks that may destroy the menu, so only a survivor goes into the cache.
        // It is stored under its identifier, which is where Push looks for it.
        if (menu) S().Entry(menu->UIIdentifier).push_back(menu);
    }
    if (S().onPopped) S().onPopped(raw);
    return true;
}

bool CanvasManager::Pop(std::string_view identifier) {
    BaseUIMenu* menu = IsSpecificUIShown(identifier);
    if (!menu) return false;
    // Goes straight to PopSelf, so a menu's own override of Pop is not run, unlike in PopTop and
    // PopAllLayer.
    return PopSelf(menu, false);
}

void CanvasManager::PopTop(eUILayer layer) {
    if (BaseUIMenu* top = GetCurrentMenuByLayer(layer)) top->Pop();
}

void CanvasManager::PopAllLayer(eUILayer layer) {
    // Each Pop erases from the live list, so the loop walks a copy, newest first. Menus opened by
    // callbacks meanwhile are not in the copy and stay open; ones destroyed meanwhile are skipped
    // by the test below.
    const MenuList copy = S().Layer(layer);
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        if (*it) (*it)->Pop();
}

void CanvasManager::ClearAllUI() {
    PopAllLayer(eUILayer::Popup);
    PopAllLayer(eUILayer::Menu);
    // Comes last because the pops above put their menus into the cache. The Background and
    // AlwaysOnTop layers are not popped.
    ClearAllCacheUI();
}

void CanvasManager::ClearAllCacheUI() { S().cache.clear(); }

// ---- queries ---------------------------------------------------------------------

bool CanvasManager::IsPopupShow() { return GetUIStackCount(eUILayer::Popup) > 0; }

bool CanvasManager::IsPopupShow(std::string_view identifier) {
    for (const auto& m : S().Layer(eUILayer::Popup))
        if (m->UIIdentifier == identifier) return true;
    return false;
}

BaseUIMenu* CanvasManager::GetCurrentMenu(eUILayer topLayer) {
    // Walks down from the given layer: starting at Popup with no popup open, it returns the top of
    // Menu, or failing that of Background.
    for (int l = static_cast<int>(topLayer); l >= 0; --l)
        if (BaseUIMenu* top = GetCurrentMenuByLayer(static_cast<eUILayer>(l))) return top;
    return nullptr;
}

BaseUIMenu* CanvasManager::GetCurrentMenuByLayer(eUILayer layer) {
    const MenuList& list = S().Layer(layer);
    return list.empty() ? nullptr : list.back().get();
}

int CanvasManager::GetUIStackCount(eUILayer layer) { return static_cast<int>(S().Layer(layer).size()); }

BaseUIMenu* CanvasManager::IsSpecificUIShown(std::string_view identifier) {
    // If several open menus share the identifier, the lowest layer wins, and within a layer the
    // one opened first.
    for (eUILayer l : kLayers)
        for (const auto& m : S().Layer(l))
            if (m->UIIdentifier == identifier) return m.get();
    return nullptr;
}

BaseUIMenu* CanvasManager::GetMenu(std::string_view identifier, bool autoCreated) {
    if (BaseUIMenu* open = IsSpecificUIShown(identifier)) return open;
    // A cached menu is returned without leaving the cache, so it stays inactive and a later Push
    // can still open it. Using find keeps a miss from adding an empty entry.
    if (auto it = S().cache.find(identifier); it != S().cache.end() && !Prune(it->second).empty())
        return it->second.back().get();
    if (!autoCreated) return nullptr;
    BaseUIMenu* made = LoadMenu(identifier);
    // The new menu waits in the cache, still inactive, so the next Push of this identifier uses it
    // instead of loading another.
    if (made) S().Entry(identifier).push_back(made);
    return made;
}

void CanvasManager::AddUIToCache(BaseUIMenu* menu) {
    if (!menu || !menu->IsAlive()) return;
    // A menu that did not come through LoadMenu may have no identifier; its object's name then
    // becomes the key under which Push finds it.
    if (menu->UIIdentifier.empty()) menu->UIIdentifier = menu->gameObject().name();
    Ref<BaseUIMenu> ref(menu);
    S().Entry(menu->UIIdentifier).push_back(ref);
    menu->gameObject().SetActive(false);
}

std::vector<BaseUIMenu*> CanvasManager::GetAllOpenedUI() {
    std::vector<BaseUIMenu*> out;
    // Lower layers come first and older menus before newer ones, so the last element is the
    // topmost menu.
    for (eUILayer l : kLayers)
        for (BaseUIMenu* m : Raw(S().Layer(l))) out.push_back(m);
    return out;
}

void CanvasManager::DestroyAllUICanDestroy() {
    State& s = S();
    for (auto it = s.cache.begin(); it != s.cache.end();) {
        MenuList kept;
        for (const auto& m : Prune(it->second)) {
            // Only cached menus are visited, and one that is also in an open list is kept whatever
            // its flag says.
            if (m->CanDestroy() && !s.IsOpen(m)) {
                m->gameObject().world().Destroy(&m->gameObject());
            } else {
                engine::Log::Info(m->UIIdentifier);
                kept.push_back(m);
            }
        }
        it->second = std::move(kept);
        // Erasing returns the following entry, which is why the loop header has no increment. If A
        // may be destroyed and B may not, the entry keeps just B; an entry left with nothing is
        // removed.
        it = it->second.empty() ? s.cache.erase(it) : std::next(it);
    }
}

int CanvasManager::GetCacheCount(std::string_view identifier) {
    auto it = S().cache.find(identifier);
    return it == S().cache.end() ? 0 : static_cast<int>(Prune(it->second).size());
}

void CanvasManager::SetRenderCamera(engine::Camera* newCamera) {
    if (engine::Canvas* canvas = UICanvas()) canvas->SetWorldCamera(newCamera);
}

// ---- banner band -------------------------------------------------------------------

void CanvasManager::ApplyBand(RectTransform& band, bool top, float height) {
    if (top) {
        band.SetOffsetMin({0, 0});
        band.SetOffsetMax({0, -height});
    } else {
        band.SetOffsetMin({0, height});
        band.SetOffsetMax({0, 0});
    }
    RectTransform* ads = AdsRectTrans();
    if (!ads) return;
    // Read after the band's offsets were set, because it must be the height that remains. On a
    // 1920-unit canvas a top banner of 100 leaves 1820; raising the lower edge of Ads by 1820
    // leaves it the 100 units at the top.
    const float rest = band.rect().height;
    if (top) {
        ads->SetOffsetMin({0, rest});
        ads->SetOffsetMax({0, 0});
    } else {
        ads->SetOffsetMin({0, 0});
        ads->SetOffsetMax({0, -rest});
    }
}

void CanvasManager::SetAdsBannerSize(bool top, float height) {
    if (RectTransform* ui = UIRectTrans()) ApplyBand(*ui, top, height);
}

void CanvasManager::SetAdsBannerSize(bool top, float height, eUILayer layer) {
    if (!UIRectTrans()) return;
    // Only this layer makes room, and the other layers keep their size. The Ads strip is shared,
    // so it follows whichever call came last.
    if (RectTransform* rect = S().layers[static_cast<size_t>(layer)].get()) ApplyBand(*rect, top, height);
}

void CanvasManager::SetAdsBannerSizeByRatio(bool top, float ratioByWidth) {
    RectTransform* ads = AdsRectTrans();
    if (!ads) return;
    // Rounded up so the strip is not shorter than the banner: width 1000 at ratio 0.0625 is 62.5
    // and becomes 63. Bands change only vertical offsets, so repeated calls measure the same
    // width.
    SetAdsBannerSize(top, std::ceil(ads->rect().width * ratioByWidth));
}

namespace {
engine::Image* AdsImage() {
    RectTransform* ads = CanvasManager::AdsRectTrans();
    if (!ads) return nullptr;
    engine::Image* image = ads->GetComponent<engine::Image>();
    // The image is added on first use and found again later, so colour and sprite apply to the
    // same one.
    return image ? image : ads->gameObject().AddComponent<engine::Image>();
}
}  // namespace

void CanvasManager::SetBannerBackgroundColor(float r, float g, float b, float a) {
    if (engine::Image* image = AdsImage()) image->SetColor({r, g, b, a});
}

void CanvasManager::SetBannerBackgroundSprite(const std::string& sprite) {
    if (engine::Image* image = AdsImage()) image->SetSprite(sprite);
}

// ---- loading overlay -------------------------------------------------------------

void CanvasManager::ShowSystemLoadingPopup(bool show) {
    State& s = S();
    // Built on the first call, even one that hides it, and reused from then on. If the object was
    // destroyed the reference reads null and the overlay is built again.
    if (!s.loading) {
        if (!EnsureLayout()) return;
        engine::Canvas* canvas = s.canvas.get();
        engine::World& world = canvas->gameObject().world();
        RectTransform* rt = RectTransform::Create(world, "SystemLoadingPopup", &canvas->transform());
        rt->transform().SetLocalPosition({0, 0, 0});
        rt->transform().SetLocalScale({1, 1, 0});
        rt->Stretch();
        s.loading = &rt->gameObject();
        s.loadingPopup = rt->gameObject().AddComponent<SystemLoadingPopup>();
    }
    s.loading->SetActive(show);
}

bool CanvasManager::IsSystemLoadingScreenShowing() {
    const Ref<engine::GameObject>& loading = S().loading;
    // An overlay switched on under an inactive parent does not count as showing.
    return loading && loading->activeInHierarchy();
}

SystemLoadingPopup* CanvasManager::LoadingPopup() { return S().loadingPopup.get(); }

// ---- the frame -----------------------------------------------------------------------

void CanvasManager::Tick() {
    engine::Engine& eng = gameObject().world().engine();
    // Placed before the early returns, so time also counts while popups or the loading overlay
    // cover the menu, and in real seconds while the game is paused.
    if (BaseUIMenu* top = GetCurrentMenuByLayer(eUILayer::Menu)) top->UpdateActiveTime(eng.clock().unscaledDeltaTime());

    // While the loading overlay shows, the back key does not reach the menus through this poll.
    if (IsSystemLoadingScreenShowing()) return;
    const engine::Input& input = eng.input();
    if (!input.focused() || !input.backKey()) return;
    const double now = eng.clock().unscaledTime();
    // The field holds the time after which the key is accepted again, not the time of the last
    // press. Holding the key therefore repeats the action once every kBackKeyRepeat seconds at
    // most.
    if (!(static_cast<double>(mLastBackeyTime) < now)) return;
    mLastBackeyTime = static_cast<float>(now + kBackKeyRepeat);
    // Only the topmost menu is asked. If its handler does nothing, the press is not passed to the
    // menus below.
    if (BaseUIMenu* current = GetCurrentMenu(eUILayer::AlwaysOnTop)) current->HandleSafeChoice();
}
