#pragma once
// A menu built out of named pages: each page is a set of panels (UIPanel.h)
// to show; switching to a page shows its panels and hides the others, but
// for the panels the page ignores and the frozen ones. The game's own menus
// use the menu stack (CanvasManager.h); a scene may carry this instead.
//
// At the first frame the manager collects every panel below itself and
// below each of `UImodules` (inactive ones included, in the order found)
// and shows the first default page at once.
//
// Template data may bind `ShowPage` (text), `ShowPreviousPage`,
// `ShowDefaultPage`, `HideAll` and `OpenStore` by name (Operations.h).
#include <string>
#include <vector>

#include "engine/EventList.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/services/Platform.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/ui/UIPanel.h"

struct Page {
    std::string name;
    std::vector<engine::Ref<UIPanel>> panels;           // shown on this page
    std::vector<engine::Ref<UIPanel>> ignoring_panels;  // left as they are
    bool default_page = false;
};

class UIManager : public SingletonBehaviour<UIManager> {
public:
    static constexpr const char* kRateUsKey = "RateUs";

    // Further subtrees whose panels belong to this manager.
    std::vector<engine::Ref<engine::GameObject>> UImodules;
    std::vector<engine::Ref<UIPanel>> panels;
    std::vector<Page> pages;
    std::string currentPage;
    std::string previousPage;
    // The store page OpenStore opens.
    std::string url;
    // Called with the page's name after every page change; others add to it.
    // Starts empty with each run.
    static inline engine::services::RunScoped<engine::EventList<std::string>> onShowPage;

    void OnFirstFrame() override;

    // Nothing when the page is the current one. Otherwise it becomes the
    // current page (the old one the previous), its panels are shown, every
    // other panel neither ignored by it nor frozen is hidden, and
    // `onShowPage` runs. `immediate` shows and hides without stepping clips.
    void ShowPage(const Page& page, bool immediate);
    void ShowPage(const std::string& page_name) { ShowPage(page_name, false); }
    // A name that no page bears does nothing.
    void ShowPage(const std::string& page_name, bool immediate);
    // Plays "button" (when there is a sound manager), then shows the previous page.
    void ShowPreviousPage();
    // The first default page, not at once; without one a warning and nothing.
    void ShowDefaultPage();
    // The first page marked default, or none.
    const Page* GetDefaultPage() const;
    const std::string& GetCurrentPage() const { return currentPage; }

    // By the panel's object name; a name no panel bears does nothing.
    void FreezPanel(const std::string& panel_name, bool value);
    void SetPanelVisible(const std::string& panel_name, bool visible, bool immediate);
    // Hides every panel (stepping their hide clips).
    void HideAll();

    // The preference "RateUs" is 1; setting stores it at once.
    bool isRate() const;
    void SetIsRate(bool value);
    // Opens `url` through LinkOpener; when it opens, the player counts as
    // having rated. With no `url`: the warning "Unable to open URL, invalid OS".
    void OpenStore();

private:
    UIPanel* FindPanel(const std::string& panel_name) const;
    const Page* FindPage(const std::string& page_name) const;
};
