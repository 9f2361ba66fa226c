/*
 * Turns a page change into SetVisible calls on the panels gathered in OnFirstFrame. Lookups by
 * name, the previous page and the default page all end in the ShowPage overload that takes a Page,
 * which alone moves currentPage and previousPage and raises onShowPage. Pages and panel lists are
 * copied before use, because showing a panel or calling a listener can run code that changes the
 * members.
 */
#include "framework/ui/UIManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/Preferences.h"
#include "framework/audio/AudioManager.h"
#include "framework/util/LinkOpener.h"

namespace {

// Compares by object identity. Callers pass a panel they have already found non-null, so an empty
// reference in the list never matches.
bool Holds(const std::vector<engine::Ref<UIPanel>>& list, const UIPanel* panel) {
    return std::any_of(list.begin(), list.end(), [panel](const engine::Ref<UIPanel>& p) { return p.get() == panel; });
}

const bool kRegistered = [] {
    // ShowPage is overloaded, so the cast selects the version taking just a name, which changes
    // pages without `immediate`.
    engine::Operations::Register<UIManager>(
        "ShowPage", static_cast<void (UIManager::*)(const std::string&)>(&UIManager::ShowPage));
    engine::Operations::Register<UIManager>("ShowPreviousPage", &UIManager::ShowPreviousPage);
    engine::Operations::Register<UIManager>("ShowDefaultPage", &UIManager::ShowDefaultPage);
    engine::Operations::Register<UIManager>("HideAll", &UIManager::HideAll);
    engine::Operations::Register<UIManager>("OpenStore", &UIManager::OpenStore);
    return true;
}();

}  // namespace

void UIManager::OnFirstFrame() {
    // Whatever the list held before is dropped, so the panels found below are not added to older
    // entries.
    panels.clear();
    for (UIPanel* panel : gameObject().GetComponentsInChildren<UIPanel>(true)) panels.emplace_back(panel);
    for (const auto& module : UImodules)
        if (engine::GameObject* go = module.get())
            for (UIPanel* panel : go->GetComponentsInChildren<UIPanel>(true)) panels.emplace_back(panel);
    if (const Page* page = GetDefaultPage()) {
        const Page copy = *page;
        ShowPage(copy, true);
    }
}

void UIManager::ShowPage(const Page& page, bool immediate) {
    // The name alone decides: a different Page bearing the current name changes nothing.
    if (page.name == currentPage) return;
    // The page may live in `pages`, which a listener could change.
    const Page shown = page;
    // The old name must be saved before it is overwritten. Both names are set before any panel is
    // touched, so code run by a panel already sees the new page.
    previousPage = currentPage;
    currentPage = shown.name;
    const std::vector<engine::Ref<UIPanel>> all = panels;
    for (const auto& ref : all) {
        UIPanel* panel = ref.get();
        if (!panel) continue;
        // Being listed in `panels` wins: such a panel is shown even when it is frozen or also
        // listed as ignored. Freezing only prevents hiding.
        if (Holds(shown.panels, panel))
            panel->SetVisible(true, immediate);
        else if (!Holds(shown.ignoring_panels, panel) && !panel->freez)
            panel->SetVisible(false, immediate);
    }
    // Listeners run last, when the panels have been told their new state, and get the name from
    // the local copy, which they cannot alter through `pages`.
    onShowPage->Invoke(shown.name);
}

void UIManager::ShowPage(const std::string& page_name, bool immediate) {
    if (const Page* page = FindPage(page_name)) {
        const Page copy = *page;
        ShowPage(copy, immediate);
    }
}

void UIManager::ShowPreviousPage() {
    if (AudioManager::Exists()) AudioManager::Instance()->Shot("button");
    // Going from "Home" to "Shop" makes "Home" the previous page; this call returns there and
    // makes "Shop" the previous one, so repeated calls alternate between the two. previousPage is
    // passed by reference and overwritten on the way, which works because the name is needed only
    // for the lookup.
    ShowPage(previousPage, false);
}

void UIManager::ShowDefaultPage() {
    const Page* page = GetDefaultPage();
    if (!page) {
        engine::Log::Warning("UIManager: no default page");
        return;
    }
    const Page copy = *page;
    ShowPage(copy, false);
}

// The pointer leads into `pages` and is valid only until that vector changes, hence the copies
// made by the callers.
const Page* UIManager::GetDefaultPage() const {
    auto it = std::find_if(pages.begin(), pages.end(), [](const Page& p) { return p.default_page; });
    return it == pages.end() ? nullptr : &*it;
}

const Page* UIManager::FindPage(const std::string& page_name) const {
    auto it = std::find_if(pages.begin(), pages.end(), [&page_name](const Page& p) { return p.name == page_name; });
    return it == pages.end() ? nullptr : &*it;
}

// With duplicate names the first panel in gathering order is found, so FreezPanel and
// SetPanelVisible reach that one only.
UIPanel* UIManager::FindPanel(const std::string& panel_name) const {
    for (const auto& ref : panels)
        if (UIPanel* panel = ref.get(); panel && panel->name() == panel_name) return panel;
    return nullptr;
}

void UIManager::FreezPanel(const std::string& panel_name, bool value) {
    if (UIPanel* panel = FindPanel(panel_name)) panel->freez = value;
}

void UIManager::SetPanelVisible(const std::string& panel_name, bool visible, bool immediate) {
    if (UIPanel* panel = FindPanel(panel_name)) panel->SetVisible(visible, immediate);
}

// Frozen panels are hidden too, and currentPage and previousPage keep their values.
void UIManager::HideAll() {
    const std::vector<engine::Ref<UIPanel>> all = panels;
    for (const auto& ref : all)
        if (UIPanel* panel = ref.get()) panel->SetVisible(false, false);
}

bool UIManager::isRate() const { return gameObject().world().engine().preferences().GetInt(kRateUsKey) == 1; }

void UIManager::SetIsRate(bool value) {
    engine::Preferences& prefs = gameObject().world().engine().preferences();
    prefs.SetInt(kRateUsKey, value ? 1 : 0);
    prefs.Save();
}

void UIManager::OpenStore() {
    if (url.empty()) {
        engine::Log::Warning("Unable to open URL, invalid OS");
        return;
    }
    // The preference is written only after the link has opened; a failed attempt leaves it as it
    // was.
    if (LinkOpener::Open(url)) SetIsRate(true);
}
