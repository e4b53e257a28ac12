#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/EngineFixture.h"

namespace {
using engine::LayoutRebuilder;
using engine::RectTransform;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Vector2;

// An element's box measured from its parent's upper-left corner, downwards: left, top, width, height.
struct Box {
    float left, top, width, height;
    bool operator==(const Box&) const = default;
};
void PrintTo(const Box& b, std::ostream* os) {
    *os << "{" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << "}";
}

class LayoutTest : public testsupport::EngineTest {
  protected:
    static RectTransform& Rt(SceneObject& o) { return static_cast<RectTransform&>(o.GetTransform()); }
    static SceneObject& Element(const std::string& name, SceneObject& parent, Vector2 size) {
        auto& o = SceneObject::CreateWith<RectTransform>(name, &parent.GetTransform());
        Rt(o).SetSizeDelta(size);
        return o;
    }
    SceneObject& Canvas() {
        auto& o = SceneObject::CreateWith<RectTransform>("canvas");
        o.AddComponent<engine::Canvas>();
        return o;
    }
    static Box BoxOf(SceneObject& o) {
        RectTransform& rt = Rt(o);
        engine::Rect parent = rt.ParentRect()->GetRect();
        engine::Rect own = rt.GetRect();
        engine::Vector3 p = rt.LocalPosition();
        return {p.x + own.XMin() - parent.XMin(), parent.YMax() - (p.y + own.YMax()), own.width, own.height};
    }
    static std::vector<Box> Boxes(SceneObject& parent) {
        std::vector<Box> out;
        for (const auto& c : parent.Children()) out.push_back(BoxOf(*c));
        return out;
    }
    // Children that would like 100 x 50, 200 x 100 and (an image) 80 x 60.
    static void ThreeChildren(SceneObject& group) {
        for (Vector2 wish : {Vector2{100, 50}, Vector2{200, 100}}) {
            auto& e = Element("item", group, {10, 10}).AddComponent<engine::LayoutElement>();
            e.SetPreferredWidth(wish.x);
            e.SetPreferredHeight(wish.y);
        }
        Element("icon", group, {10, 10})
            .AddComponent<engine::Image>()
            .SetSprite(engine::Sprite::Create("icon", {80, 60}));
    }
};

TEST_F(LayoutTest, AVerticalGroupStacksItsChildrenTopDown) {
    struct Case {
        const char* name;
        bool control, expandHeight;
        TextAnchor align;
        std::vector<Box> boxes;
    };
    // The group is 300 x 500 with padding left 10, right 20, top 30, bottom 40 and spacing 5.
    const std::vector<Case> cases = {
        {"preferred sizes from the top left",
         true,
         false,
         TextAnchor::UpperLeft,
         {{10, 30, 100, 50}, {10, 85, 200, 100}, {10, 190, 80, 60}}},
        {"the spare 210 shared by three flexible children",
         true,
         true,
         TextAnchor::UpperLeft,
         {{10, 30, 100, 120}, {10, 155, 200, 170}, {10, 330, 80, 130}}},
        {"a centred block",
         true,
         false,
         TextAnchor::MiddleCenter,
         {{95, 135, 100, 50}, {45, 190, 200, 100}, {105, 295, 80, 60}}},
        {"sizes left alone: own 10 x 10 sizes, placed in their slots",
         false,
         false,
         TextAnchor::LowerRight,
         {{270, 420, 10, 10}, {270, 435, 10, 10}, {270, 450, 10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& group = Element("group", Canvas(), {300, 500});
        auto& v = group.AddComponent<engine::VerticalLayoutGroup>();
        v.SetPadding({10, 20, 30, 40});
        v.SetSpacing(5);
        v.SetChildAlignment(c.align);
        v.SetChildControlWidth(c.control);
        v.SetChildControlHeight(c.control);
        v.SetChildForceExpandWidth(false);
        v.SetChildForceExpandHeight(c.expandHeight);
        ThreeChildren(group);
        LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(group));
        EXPECT_EQ(Boxes(group), c.boxes);
    }
}

TEST_F(LayoutTest, AFitterSizesAGroupToItsChildrenAndTheFrameKeepsItCurrent) {
    auto& group = Element("group", Canvas(), {300, 10});
    auto& v = group.AddComponent<engine::VerticalLayoutGroup>();
    v.SetPadding({10, 20, 30, 40});
    v.SetSpacing(5);
    v.SetChildControlWidth(true);
    v.SetChildControlHeight(true);
    v.SetChildForceExpandHeight(false);
    group.AddComponent<engine::ContentSizeFitter>().SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    ThreeChildren(group);
    EXPECT_EQ(engine::LayoutUtility::GetPreferredHeight(Rt(group)), 30 + 50 + 5 + 100 + 5 + 60 + 40);
    EXPECT_EQ(engine::LayoutUtility::GetPreferredWidth(Rt(group)), 10 + 200 + 20);

    RunFrames(1);  // laid out at the end of the frame, no rebuild asked for
    EXPECT_EQ(Rt(group).GetRect().height, 290.0f);
    // Expanding across: every child spans the inner width.
    EXPECT_EQ(BoxOf(*group.Children()[1]), (Box{10, 85, 270, 100}));

    // Nothing changed: a child moved by other code stays where it was put.
    RectTransform& first = Rt(*group.Children()[0]);
    first.SetAnchoredPosition(first.AnchoredPosition() + Vector2{0, 7});
    RunFrames(1);
    EXPECT_EQ(BoxOf(*group.Children()[0]).top, 23.0f);
    // A child switched off: the rest close up and the group shrinks.
    group.Children()[1]->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(Rt(group).GetRect().height, 185.0f);
    EXPECT_EQ(BoxOf(*group.Children()[2]), (Box{10, 85, 270, 60}));
    // A child that ignores the layout is left alone and takes no room.
    group.Children()[0]->AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    RunFrames(1);
    EXPECT_EQ(Rt(group).GetRect().height, 130.0f);
}

TEST_F(LayoutTest, AStripOfCardsInAScrollView) {
    auto& view = Element("map", Canvas(), {600, 300});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    auto& viewport = Element("viewport", view, {0, 0});
    Rt(viewport).SetAnchors({0, 0}, {1, 1});  // stretched over the scroll view
    auto& content = Element("content", viewport, {0, 300});
    scroll.SetViewport(&Rt(viewport));
    scroll.SetContent(&Rt(content));
    auto& row = content.AddComponent<engine::HorizontalLayoutGroup>();
    row.SetSpacing(20);
    row.SetPadding({15, 15, 0, 0});
    content.AddComponent<engine::ContentSizeFitter>().SetHorizontalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 5; ++i) Element("card" + std::to_string(i), content, {200, 280});
    RunFrames(1);

    EXPECT_EQ(scroll.Viewport()->GetRect().width, 600.0f);
    EXPECT_EQ(scroll.Content()->GetRect().width, 15 + 5 * 200 + 4 * 20 + 15);
    // Cards in a row, their own size kept; anchored x is the card's centre from the content's left edge.
    RectTransform& third = Rt(*content.Children()[2]);
    EXPECT_EQ(third.AnchoredPosition().x, 15 + 2 * 220 + 100);
    // Centring that card in the viewport, within the content's reach.
    const float x = scroll.Viewport()->GetRect().width * 0.5f - third.AnchoredPosition().x;
    EXPECT_EQ(x, -255.0f);

    // A card more: the content grows at the next frame.
    Element("card5", content, {200, 280});
    RunFrames(1);
    EXPECT_EQ(scroll.Content()->GetRect().width, 15 + 6 * 200 + 5 * 20 + 15);
}

TEST_F(LayoutTest, AGridFillsCellsFromItsStartCorner) {
    using Grid = engine::GridLayoutGroup;
    struct Case {
        const char* name;
        Grid::Constraint constraint;
        int count;
        Grid::Corner corner;
        Grid::Axis axis;
        std::vector<Box> boxes;
    };
    // Five children in cells of 100 x 50, 10 and 5 apart, in a group 330 wide (three columns fit).
    const std::vector<Case> cases = {
        {"as many columns as fit",
         Grid::Constraint::Flexible,
         0,
         Grid::Corner::UpperLeft,
         Grid::Axis::Horizontal,
         {{0, 0, 100, 50}, {110, 0, 100, 50}, {220, 0, 100, 50}, {0, 55, 100, 50}, {110, 55, 100, 50}}},
        {"two columns from the upper right",
         Grid::Constraint::FixedColumnCount,
         2,
         Grid::Corner::UpperRight,
         Grid::Axis::Horizontal,
         {{110, 0, 100, 50}, {0, 0, 100, 50}, {110, 55, 100, 50}, {0, 55, 100, 50}, {110, 110, 100, 50}}},
        {"two rows filled down first",
         Grid::Constraint::FixedRowCount,
         2,
         Grid::Corner::UpperLeft,
         Grid::Axis::Vertical,
         {{0, 0, 100, 50}, {0, 55, 100, 50}, {110, 0, 100, 50}, {110, 55, 100, 50}, {220, 0, 100, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& group = Element("grid", Canvas(), {330, 400});
        auto& grid = group.AddComponent<Grid>();
        grid.SetCellSize({100, 50});
        grid.SetSpacing({10, 5});
        grid.SetConstraint(c.constraint);
        grid.SetConstraintCount(c.count);
        grid.SetStartCorner(c.corner);
        grid.SetStartAxis(c.axis);
        for (int i = 0; i < 5; ++i) Element("cell", group, {1, 1});
        LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(group));
        EXPECT_EQ(Boxes(group), c.boxes);
    }
}

TEST_F(LayoutTest, BringingAnElementToTheFrontDrawsItOnTopAndMovesItLastInItsRow) {
    auto& canvas = Canvas();
    // Two overlapping cards: the later sibling is drawn over the earlier one and takes the touch.
    auto& back = Element("back", canvas, {200, 200});
    back.AddComponent<engine::Image>();
    auto& front = Element("front", canvas, {200, 200});
    front.AddComponent<engine::Image>();
    auto topHit = [](Vector2 p) {
        std::vector<engine::RaycastResult> hits;
        engine::EventSystem::RaycastAll(p, hits);
        return hits.empty() ? std::string() : hits.front().Target->Object().Name();
    };
    const Vector2 centre{540, 960};  // the canvas spans the default 1080 x 1920 screen
    EXPECT_EQ(topHit(centre), "front");
    back.GetTransform().SetAsLastSibling();
    EXPECT_EQ(topHit(centre), "back");

    // In a row, the element brought to the front takes the last place at the next layout.
    auto& row = Element("row", canvas, {400, 100});
    row.AddComponent<engine::HorizontalLayoutGroup>().SetChildForceExpandWidth(false);
    for (const char* name : {"a", "b", "c"}) Element(name, row, {100, 100});
    RunFrames(1);
    SceneObject& a = *row.Children()[0];
    a.GetTransform().SetAsLastSibling();
    RunFrames(1);
    EXPECT_EQ(BoxOf(a).left, 200.0f);
    EXPECT_EQ(BoxOf(*row.Children()[0]).left, 0.0f);
}

}  // namespace
