/*
 * Builds the level select's object tree in code and sets the references that the popup, the paged
 * scroll and the level cells work with. BuildSelectLevelPopup goes from the outside in, since each
 * object is created under a parent that must already exist: panel, scroll view, pages with their
 * cells, parking object, pager. The popup's own references are filled in as their objects appear,
 * the last three just before the root is returned. The register function hands this builder to the
 * engine's templates under kPath.
 */
#include "meta/SelectLevelPopupTemplate.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/ui/FrameworkTemplates.h"
#include "framework/ui/ScrollSnapRect2.h"
#include "meta/ItemSelectLevelController.h"
#include "meta/SelectLevelPopup.h"

using engine::RectTransform;
using engine::Vec2;
using FrameworkTemplates::MakeLabel;
using FrameworkTemplates::MakeSoundButton;

namespace {

namespace T = SelectLevelPopupTemplate;

constexpr Vec2 kPanelSize{1000, 1580};
// One page fills the view; the cells sit on a grid of 230 x 230 in it.
constexpr Vec2 kViewSize{920, 1150};
constexpr float kViewY = 30;
// Tied to the view size and the grid: 4 columns x 230 = 920 and 5 rows x 230 = 1150, exactly
// kViewSize. A change to the pitch, the columns or the rows needs a new view size as well.
constexpr float kCellPitch = 230;
// Leaves a gap of 34 between neighbouring cells (230 - 196).
constexpr Vec2 kCellSize{196, 196};
constexpr float kPagerY = -665;
constexpr float kDotPitch = 64;
constexpr engine::Color kDotOff{0.35f, 0.38f, 0.48f, 1};
constexpr engine::Color kDotOn{1, 0.82f, 0.25f, 1};

// The call is bound by name, so `operation` has to match a name registered for the target's class,
// here the ones in SelectLevelPopup.cpp.
void Bind(engine::Button& button, engine::Object& target, std::string operation) {
    button.onClick.AddBoundCall({engine::Ref<engine::Object>(&target), std::move(operation), {}, false});
}

// A cell at grid (column, row) of a page for level `level`.
void MakeCell(engine::World& w, engine::Transform& page, int column, int row, int level) {
    engine::Text* number = nullptr;
    // The grid is centred on the page. Columns 0 to 3 give x = -345, -115, 115, 345; rows 0 to 4
    // give y = 460 down to -460, the row being subtracted so that the first row is at the top.
    const Vec2 at{(static_cast<float>(column) - (T::kColumns - 1) / 2.0f) * kCellPitch,
                  ((T::kRows - 1) / 2.0f - static_cast<float>(row)) * kCellPitch};
    // MakeSoundButton hands the label back through `number`, which is used right below without a
    // check.
    engine::Button* button =
        MakeSoundButton(w, page, "Level_" + std::to_string(level), at, kCellSize, std::to_string(level), &number);
    number->SetFontSize(76);
    // The frame is the button's own Image, so this relies on MakeSoundButton putting one on the
    // button object.
    auto* frame = button->gameObject().GetComponent<engine::Image>();
    frame->SetColor({1, 1, 1, 1});
    frame->SetSprite(std::string(T::kFrameGray));
    // The lock sits in the lower right corner: 58 + 35 = 93 keeps it within the cell's half size
    // of 98.
    engine::Image* lock = FrameworkTemplates::MakeFittedPicture(w, button->transform(), "Lock", {70, 70}, {58, -58},
                                                                std::string(T::kLock));
    auto* cell = button->gameObject().AddComponent<ItemSelectLevelController>();
    // The same number as the button's text and object name; the three have to stay in step.
    cell->level = level;
    cell->levelText = number;
    cell->iconLock = &lock->gameObject();
    cell->frameAvatarImage = frame;
    cell->playBtn = button;
    cell->frameBlueSprite = std::string(T::kFrameBlue);
    cell->frameGreenSprite = std::string(T::kFrameGreen);
    cell->frameGraySprite = std::string(T::kFrameGray);
}

// A round dot of `size` in `color` (the white disc picture, tinted).
engine::Image* MakeDot(engine::World& w, engine::Transform& parent, const std::string& name, Vec2 at, float size,
                       engine::Color color) {
    RectTransform* rt = RectTransform::Create(w, name, &parent);
    rt->SetSizeDelta({size, size});
    rt->SetAnchoredPosition(at);
    auto* image = rt->gameObject().AddComponent<engine::Image>();
    image->SetSprite("Sprites/UI/ItemDisc");
    image->SetColor(color);
    // The dots are decoration only and must not catch touches meant for what lies behind them.
    image->SetRaycastTarget(false);
    return image;
}

engine::GameObject* BuildSelectLevelPopup(engine::World& w) {
    RectTransform* root = RectTransform::Create(w, "SelectLevelPopup");
    root->Stretch();
    auto* popup = root->gameObject().AddComponent<SelectLevelPopup>();

    FrameworkTemplates::MakeDim(w, root->transform());
    RectTransform* panel = FrameworkTemplates::MakePanel(w, root->transform(), kPanelSize);
    engine::Transform& p = panel->transform();
    MakeLabel(w, p, "Title", {0, 700}, {700, 110}, 72, "SELECT LEVEL");
    // x = 1000 / 2 - 80 = 420, so the 120 wide button ends at 480, 20 short of the panel's edge.
    engine::Button* close = MakeSoundButton(w, p, "CloseButton", {kPanelSize.x / 2 - 80, 700}, {120, 110}, "X");
    Bind(*close, *popup, "CloseClick");
    popup->closeButton = close;

    // The view takes the drags that start between the cells too; the mask
    // keeps the cells of the neighbouring pages from being tapped.
    RectTransform* view = RectTransform::Create(w, "ScrollView", &p);
    view->SetSizeDelta(kViewSize);
    view->SetAnchoredPosition({0, kViewY});
    view->gameObject().AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.25f});
    view->gameObject().AddComponent<engine::RectMask>();
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    // Without inertia the content does not glide on after a release, which would compete with the
    // snapping to a page.
    scroll->SetInertia(false);

    // Centred in the view, as the paged scroll measures from there.
    RectTransform* content = RectTransform::Create(w, "Content", &view->transform());
    content->SetSizeDelta(kViewSize);
    scroll->SetContent(content);
    // The pages get a size but no position here, so they lie on top of each other until the scroll
    // lays them out.
    for (int page = 0; page < SelectLevelPopup::kPageCount; ++page) {
        RectTransform* pageRect = RectTransform::Create(w, "Page_" + std::to_string(page + 1), &content->transform());
        pageRect->SetSizeDelta(kViewSize);
        // Index i runs along the rows: for page 2 and i = 7 the cell is in column 3, row 1, and
        // its level is 2 * 20 + 7 + 1 = 48.
        for (int i = 0; i < T::kCellsPerPage; ++i)
            MakeCell(w, pageRect->transform(), i % T::kColumns, i / T::kColumns, page * T::kCellsPerPage + i + 1);
    }

    RectTransform* parked = RectTransform::Create(w, "FakeContent", &p);
    parked->SetSizeDelta(kViewSize);
    // Switching off the parent hides whatever is moved under it. No page starts here, as exactly
    // kPageCount pages are built.
    parked->gameObject().SetActive(false);

    // The pager: turn buttons either side of the dots.
    RectTransform* pager = RectTransform::Create(w, "Pager", &p);
    pager->SetSizeDelta({kPanelSize.x, 120});
    pager->SetAnchoredPosition({0, kPagerY});
    engine::Button* prev = MakeSoundButton(w, pager->transform(), "PrevButton", {-360, 0}, {150, 110}, "<");
    engine::Button* next = MakeSoundButton(w, pager->transform(), "NextButton", {360, 0}, {150, 110}, ">");

    // Goes on the same object as the ScrollRect, which is also where CheckLevelCount looks it up
    // through `scrollView`.
    auto* snap = view->gameObject().AddComponent<ScrollSnapRect2>();
    snap->prevButton = &prev->gameObject();
    snap->nextButton = &next->gameObject();
    for (int i = 0; i < SelectLevelPopup::kPageCount; ++i) {
        // Centres the row of dots: with 5 dots and a pitch of 64, x = -128, -64, 0, 64, 128.
        const Vec2 at{(static_cast<float>(i) - (SelectLevelPopup::kPageCount - 1) / 2.0f) * kDotPitch, 0};
        engine::Image* dot = MakeDot(w, pager->transform(), "Dot_" + std::to_string(i + 1), at, 40, kDotOff);
        // The mark is a child of its dot because two owners switch them: the popup shows or hides
        // the dot by page count, the scroll the mark by current page. A hidden dot thus hides its
        // mark too. Both lists are filled in the same order, so index i means the same page in
        // each.
        engine::Image* on = MakeDot(w, dot->transform(), "On", {0, 0}, 40, kDotOn);
        popup->pageDots.push_back(&dot->gameObject());
        snap->pageDots.push_back(&on->gameObject());
    }

    popup->scrollView = &view->gameObject();
    popup->content = &content->gameObject();
    popup->fakeContent = &parked->gameObject();
    return &root->gameObject();
}

}  // namespace

void RegisterSelectLevelPopupTemplate(engine::Engine& engine) {
    engine.templates().Register(std::string(T::kPath), BuildSelectLevelPopup);
}
