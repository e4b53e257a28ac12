/*
 * Builds small interface scenes by hand and checks where elements land, which of them a screen
 * point reaches, when a button click counts, and how widgets clamp values and report changes. The
 * fixture sets a 1000 x 2000 screen before the tests run, so a centred element sits at pixel (500,
 * 1000), and the expected pixels follow from that unless a test sets its own resolution. Helpers
 * make canvases, elements and images; a hit test turns a point into a front-to-back list of object
 * names. Steps inside a test build on one another, so moving a setter changes later expectations.
 * Destroyed objects and tweens are checked only after frames have been run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "tests/support/EngineFixture.h"

namespace {
using engine::Button;
using engine::Canvas;
using engine::CanvasGroup;
using engine::EventSystem;
using engine::Image;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

class UiTest : public testsupport::EngineTest {
  protected:
    // The base fixture is set up first, then the resolution is set, so each test starts from the
    // same screen whatever size the one before it left.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1000, 2000);
    }

    // The cast is unchecked: it holds only for objects created with a RectTransform, as Element
    // and MakeCanvas do. An object from plain SceneObject::Create must not be passed here.
    static RectTransform& Rt(SceneObject& o) { return static_cast<RectTransform&>(o.GetTransform()); }

    // A null parent makes a root object. Size and position are set while the anchors still have
    // their defaults, so the anchored position counts from the parent's centre; tests that need
    // other anchors change them afterwards.
    static SceneObject& Element(const std::string& name, SceneObject* parent, Vector2 size,
                                Vector2 anchored = {}) {
        auto& o = SceneObject::CreateWith<RectTransform>(name, parent ? &parent->GetTransform() : nullptr);
        Rt(o).SetSizeDelta(size);
        Rt(o).SetAnchoredPosition(anchored);
        return o;
    }
    // The render mode is left at its default, which ties the canvas rectangle to the screen size.
    // Canvases with a higher order are hit first.
    static SceneObject& MakeCanvas(const std::string& name, int order) {
        auto& o = SceneObject::CreateWith<RectTransform>(name);
        o.AddComponent<Canvas>().SetSortingOrder(order);
        return o;
    }
    static Image& MakeImage(const std::string& name, SceneObject& parent, Vector2 size,
                            Vector2 anchored = {}) {
        return Element(name, &parent, size, anchored).AddComponent<Image>();
    }
    // Keeps the order RaycastAll gives, topmost first, so comparing the whole vector checks both
    // which elements were hit and how they are stacked.
    static std::vector<std::string> Hits(Vector2 p) {
        std::vector<engine::RaycastResult> r;
        EventSystem::RaycastAll(p, r);
        std::vector<std::string> names;
        for (auto& h : r) names.push_back(h.Target->Name());
        return names;
    }
};

// One child is reconfigured step by step, so each expectation depends on the setters before it.
TEST_F(UiTest, RectTransformAnchorsPivotAndSize) {
    auto& parent = Element("parent", nullptr, {400, 200});
    auto& child = Element("child", &parent, {50, 20});
    RectTransform& c = Rt(child);
    // Centred anchors and pivot: the anchored position is the local position.
    c.SetAnchoredPosition({10, 5});
    EXPECT_EQ(c.LocalPosition(), (Vector3{10, 5, 0}));
    EXPECT_EQ(c.GetRect(), (engine::Rect{-25, -10, 50, 20}));
    // Anchored to the parent's lower-left corner, pivot at its own lower left.
    c.SetAnchors({0, 0}, {0, 0});
    c.SetPivot({0, 0});
    EXPECT_EQ(c.AnchoredPosition(), (Vector2{10, 5}));  // kept through the change
    // The centred 400 x 200 parent has its lower-left corner at (-200, -100); adding the anchored
    // (10, 5) gives (-190, -95).
    EXPECT_EQ(c.LocalPosition(), (Vector3{-190, -95, 0}));
    // Stretched across the width: the rectangle adds the parent's span.
    c.SetAnchors({0, 0}, {1, 0});
    // With the anchors apart in x, the size delta is added to the parent's width: 400 - 40 = 360.
    // In y the anchors coincide, so the height is the delta itself, 20.
    c.SetSizeDelta({-40, 20});
    EXPECT_FLOAT_EQ(c.GetRect().width, 360.0f);
    EXPECT_FLOAT_EQ(c.GetRect().height, 20.0f);
    // Resizing the parent keeps the child's anchored position and stretches it along.
    Rt(parent).SetSizeDelta({600, 200});
    EXPECT_EQ(c.AnchoredPosition(), (Vector2{10, 5}));
    // The same delta of -40 against the new parent width: 600 - 40 = 560.
    EXPECT_FLOAT_EQ(c.GetRect().width, 560.0f);
    EXPECT_EQ(c.ParentRect(), &Rt(parent));
    // Under a plain transform there is no parent rectangle: anchored position is the local position.
    auto& plain = SceneObject::Create("plain");
    auto& loose = Element("loose", &plain, {10, 10}, {3, 4});
    EXPECT_EQ(Rt(loose).LocalPosition(), (Vector3{3, 4, 0}));
}

TEST_F(UiTest, ScreenCanvasPutsElementsInScreenPixels) {
    auto& canvas = MakeCanvas("canvas", 0);
    auto& corner = Element("corner", &canvas, {100, 100});
    Rt(corner).SetAnchors({1, 1}, {1, 1});
    Rt(corner).SetAnchoredPosition({-50, -50});
    // The canvas has its lower-left corner at the world origin, so the upper-right anchor lies at
    // (1000, 2000) and the offset of -50 gives (950, 1950).
    EXPECT_EQ(corner.GetTransform().Position(), (Vector3{950, 1950, 0}));
    engine::Screen::SetResolution(500, 800);
    EXPECT_EQ(Rt(canvas).GetRect().Size(), (Vector2{500, 800}));
    // The element follows the new corner with no setter called on it: 500 - 50 and 800 - 50.
    EXPECT_EQ(corner.GetTransform().Position(), (Vector3{450, 750, 0}));
    // A zero width is refused: the old width stays in force and one error is logged.
    engine::Screen::SetResolution(0, 10);
    EXPECT_EQ(engine::Screen::Width(), 500);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error, "resolution"), 1u);
}

TEST_F(UiTest, ButtonClickRule) {
    auto& canvas = MakeCanvas("canvas", 0);
    auto& holder = Element("holder", &canvas, {1000, 2000});
    auto& buttonObject = Element("button", &holder, {100, 50});
    auto& button = buttonObject.AddComponent<Button>();
    auto& group = holder.AddComponent<CanvasGroup>();
    int clicks = 0;
    button.OnClick().AddListener(engine::Delegate<>::Wrap([&] { ++clicks; }));

    // Each row after the first turns off one condition for a click; the last turns the group off
    // too, but lets the button's own group shield it.
    struct Row {
        const char* name;
        bool objectActive, enabled, interactable, groupInteractable, ignoreParents;
        bool clicked;
    };
    const Row rows[] = {
        {"all on", true, true, true, true, false, true},
        {"object inactive", false, true, true, true, false, false},
        {"component disabled", true, false, true, true, false, false},
        {"not interactable", true, true, false, true, false, false},
        {"group not interactable", true, true, true, false, false, false},
        {"group not interactable, own group ignores parents", true, true, true, false, true, true},
    };
    // The same objects serve all rows, so each pass sets every flag again, and nothing a row
    // switched off leaks into the next.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        buttonObject.SetActive(row.objectActive);
        button.SetEnabled(row.enabled);
        button.SetInteractable(row.interactable);
        group.SetInteractable(row.groupInteractable);
        CanvasGroup* own = buttonObject.GetComponent<CanvasGroup>();
        // The button's own group is added only when a row asks for it and is never removed. Later
        // rows would still have it, which is why its flag is written whenever it exists.
        if (row.ignoreParents && !own) own = &buttonObject.AddComponent<CanvasGroup>();
        if (own) own->SetIgnoreParentGroups(row.ignoreParents);
        clicks = 0;
        // Click reports whether the click was accepted; the counter separately proves that the
        // listener ran exactly once or not at all.
        EXPECT_EQ(button.Click(), row.clicked);
        EXPECT_EQ(clicks, row.clicked ? 1 : 0);
    }
}

// A component whose methods serve as listeners bound by object and member pointer. The log must be
// set before any click, since both methods write through it without a null check.
struct ClickTarget : engine::Behaviour {
    std::vector<std::string>* log = nullptr;
    void Close() { log->push_back("close"); }
    void Other() { log->push_back("other"); }
};

TEST_F(UiTest, ButtonListenersRunInOrderAndRemovalTakesEveryCopy) {
    auto& canvas = MakeCanvas("canvas", 0);
    auto& button = Element("button", &canvas, {100, 50}).AddComponent<Button>();
    std::vector<std::string> log;
    auto& target = SceneObject::Create("view").AddComponent<ClickTarget>();
    target.log = &log;
    button.OnClick().AddListener(&target, &ClickTarget::Close);
    button.OnClick().AddListener(&target, &ClickTarget::Other);
    // The same method is registered a second time on purpose: duplicates are kept and each one
    // runs in its place.
    button.OnClick().AddListener(&target, &ClickTarget::Close);
    button.Click();
    EXPECT_EQ(log, (std::vector<std::string>{"close", "other", "close"}));
    // One removal takes out both copies of Close, leaving only Other.
    button.OnClick().RemoveListener(&target, &ClickTarget::Close);
    log.clear();
    button.Click();
    EXPECT_EQ(log, (std::vector<std::string>{"other"}));
    button.OnClick().RemoveAllListeners();
    EXPECT_EQ(button.OnClick().ListenerCount(), 0u);
}

// The elements here are centred, so all cover (500, 1000) and differ in size. The excluded ones
// are 600 wide and would reach x = 800, so a broken exclusion shows up as an extra name.
TEST_F(UiTest, HitTestOrderAndExclusions) {
    auto& low = MakeCanvas("low", 0);
    auto& high = MakeCanvas("high", 5);
    MakeImage("back", low, {1000, 2000});
    MakeImage("front", low, {200, 200});   // drawn after "back", so above it
    MakeImage("popup", high, {400, 400});  // higher canvas order: topmost
    MakeImage("noRaycast", high, {600, 600}).SetRaycastTarget(false);
    MakeImage("off", high, {600, 600}).SetEnabled(false);
    auto& hiddenParent = Element("hiddenParent", &high, {600, 600});
    MakeImage("hidden", hiddenParent, {600, 600});
    hiddenParent.SetActive(false);
    // A zero scale shrinks the image to a single point at the screen centre, which is exactly
    // where the first hit test looks.
    auto& squashed = MakeImage("squashed", high, {600, 600});
    squashed.GetTransform().SetLocalScale({0, 0, 0});
    auto& blocked = Element("blocked", &high, {600, 600});
    blocked.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    MakeImage("inBlocked", blocked, {600, 600});
    auto& nested = Element("nested", &low, {300, 300});
    auto& nestedCanvas = nested.AddComponent<Canvas>();
    // Without the override the nested canvas would not sort by its own order; with it, 10 beats
    // the 5 of "high" although its parent canvas has order 0.
    nestedCanvas.SetOverrideSorting(true);
    nestedCanvas.SetSortingOrder(10);
    MakeImage("overlay", nested, {300, 300});

    const Vector2 centre{500, 1000};
    EXPECT_EQ(Hits(centre), (std::vector<std::string>{"overlay", "popup", "front", "back"}));
    // At x = 680 the popup (up to 700) is still hit, while the overlay ends at 650 and "front" at
    // 600.
    EXPECT_EQ(Hits({500 + 180, 1000}), (std::vector<std::string>{"popup", "back"}));
    EXPECT_EQ(Hits({10, 10}), (std::vector<std::string>{"back"}));
    EXPECT_TRUE(EventSystem::IsPointerOverUI({10, 10}));
    // The rectangle's upper and right edges are outside it.
    EXPECT_EQ(Hits({1000, 2000}), (std::vector<std::string>{}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI({-1, 5}));
    // A canvas switched off takes no touches, nor does anything when the screen canvas is gone.
    high.GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_EQ(Hits({500 + 180, 1000}), (std::vector<std::string>{"back"}));
    // Destroying "low" takes its nested canvas along. With "high" already switched off, no canvas
    // is left to take the point.
    SceneObject::Destroy(low);
    RunFrames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI({10, 10}));
}

TEST_F(UiTest, ClickAtAPointReachesTheButtonUnderIt) {
    auto& canvas = MakeCanvas("canvas", 0);
    // Offset by -300 from the centre, the button covers x 400 to 600 and y 650 to 750, so (500,
    // 700) lies within both it and its label.
    auto& buttonObject = Element("button", &canvas, {200, 100}, {0, -300});
    buttonObject.AddComponent<Image>();
    auto& button = buttonObject.AddComponent<Button>();
    MakeImage("label", buttonObject,
              {150, 50});  // a child graphic is hit first; the click climbs to the button
    int clicks = 0;
    button.OnClick().AddListener(engine::Delegate<>::Wrap([&] {
        ++clicks;
        // The exception must not escape the click: it is logged once, and Click still returns true
        // because a handler was found.
        throw std::runtime_error("listener failed");
    }));
    EXPECT_TRUE(EventSystem::Click({500, 700}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine::Log::Count(engine::LogType::Exception, "listener failed"), 1u);
    EXPECT_FALSE(EventSystem::Click({500, 1500}));
    button.SetInteractable(false);
    EXPECT_TRUE(EventSystem::Click({500, 700}));  // taken, but a button that is not interactable does nothing
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AClickOnAWorldSpaceCanvasGoesThroughTheMainCamera) {
    auto& camObject = SceneObject::Create("camera");
    camObject.SetTag(engine::Camera::kMainCameraTag);
    camObject.AddComponent<engine::Camera>();
    camObject.GetTransform().SetPosition({0, 0, -10});

    // A plot's price sign: a canvas in the world, 4 x 2 units, turned a little, with a button in the middle.
    auto makeSign = [&](const std::string& name, engine::Vector3 at) -> Button& {
        auto& sign = Element(name, nullptr, {4, 2});
        sign.AddComponent<Canvas>().SetRenderMode(engine::RenderMode::WorldSpace);
        // A canvas in screen mode takes the size of the screen, so the size is given again once
        // the mode is world space.
        Rt(sign).SetSizeDelta({4, 2});
        sign.GetTransform().SetPositionAndRotation(at, engine::Quaternion::Euler(0, 30, 0));
        auto& buttonObject = Element(name + "Button", &sign, {2, 1});
        buttonObject.AddComponent<Image>();
        return buttonObject.AddComponent<Button>();
    };
    Button& button = makeSign("sign", {0, 0, 0});
    std::vector<std::string> clicks;
    button.OnClick().AddListener(engine::Delegate<>::Wrap([&] { clicks.push_back("sign"); }));

    const Vector2 centre{500, 1000};
    EXPECT_EQ(Hits(centre), std::vector<std::string>{"signButton"});
    EXPECT_TRUE(EventSystem::IsPointerOverUI(centre));
    std::vector<engine::RaycastResult> hits;
    EventSystem::RaycastAll(centre, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_TRUE(hits[0].WorldSpace);
    // The ray through the screen centre runs along the z axis and meets the turned sign at its
    // pivot, the origin.
    EXPECT_NEAR((hits[0].WorldPosition - Vector3{0, 0, 0}).Magnitude(), 0.0f, 1e-4f);
    EXPECT_TRUE(EventSystem::Click(centre));
    // Beside the button (about 173 px to a unit at 10 units away), still over the sign: no handler.
    EXPECT_FALSE(EventSystem::Click({500 + 230, 1000}));
    // Turned by 30 degrees, the button's right edge lies at x = 0.87 and depth 9.5, about 158 px
    // from the centre, so 130 px hits it and 230 px does not.
    EXPECT_EQ(Hits({500 + 130, 1000}), std::vector<std::string>{"signButton"});

    // A nearer sign in the way takes the click; a screen canvas over both takes it before either.
    Button& nearer = makeSign("nearer", {0, 0, -3});
    nearer.OnClick().AddListener(engine::Delegate<>::Wrap([&] { clicks.push_back("nearer"); }));
    EXPECT_EQ(Hits(centre), (std::vector<std::string>{"nearerButton", "signButton"}));
    EXPECT_TRUE(EventSystem::Click(centre));
    // Even an order of -5 puts a screen canvas before the world ones: sorting order is not weighed
    // against distance.
    auto& overlay = MakeCanvas("overlay", -5);
    MakeImage("panel", overlay, {300, 300});
    EXPECT_EQ(Hits(centre), (std::vector<std::string>{"panel", "nearerButton", "signButton"}));

    // Behind the camera, or nearer than its near plane, a sign is not hit.
    SceneObject::Destroy(overlay);
    // The button sits on a child object, so its parent is destroyed to remove the whole sign.
    SceneObject::Destroy(*nearer.Object().Parent());
    makeSign("behind", {0, 0, -12});
    makeSign("tooNear", {0, 0, -9.9f});
    RunFrames(1);
    EXPECT_EQ(Hits(centre), std::vector<std::string>{"signButton"});
    // Two entries only: the click beside the button added nothing, and the later checks cast rays
    // without clicking.
    EXPECT_EQ(clicks, (std::vector<std::string>{"sign", "nearer"}));
}

TEST_F(UiTest, WorldToScreenOfKnownPoints) {
    engine::Screen::SetResolution(1000, 500);
    auto& camObject = SceneObject::Create("camera");
    camObject.SetTag("MainCamera");
    auto& cam = camObject.AddComponent<engine::Camera>();
    cam.SetFieldOfView(90.0f);  // tan(45) = 1: at depth d the screen spans 2d high and 4d wide
    ASSERT_EQ(engine::Camera::Main(), &cam);

    struct Row {
        Vector3 world, screen;
    };
    // At depth 10 the 500 px of height cover 20 units, 25 px each, so (20, 10) lands at 500 + 500
    // and 250 + 250. At depth 5 a unit is 50 px, which puts y = 5 at the top edge.
    const Row rows[] = {
        {{0, 0, 10}, {500, 250, 10}},  {{20, 10, 10}, {1000, 500, 10}}, {{-20, -10, 10}, {0, 0, 10}},
        {{10, 0, 10}, {750, 250, 10}}, {{0, 5, 5}, {500, 500, 5}},
    };
    for (const auto& r : rows) {
        Vector3 s = cam.WorldToScreenPoint(r.world);
        EXPECT_NEAR(s.x, r.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, r.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, r.screen.z, 1e-4f);
        // The z of the screen point carries the depth, which is what lets the conversion back
        // recover a single world point.
        Vector3 back = cam.ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, r.world.x, 1e-3f);
        EXPECT_NEAR(back.y, r.world.y, 1e-3f);
        EXPECT_NEAR(back.z, r.world.z, 1e-3f);
    }
    // Moved and turned to look along +x: a point ahead of it lands in the middle, one to its left (+z) left.
    camObject.GetTransform().SetPosition({1, 2, 3});
    camObject.GetTransform().SetEulerAngles({0, 90, 0});
    Vector3 ahead = cam.WorldToScreenPoint({11, 2, 3});
    EXPECT_NEAR(ahead.x, 500, 1e-2f);
    EXPECT_NEAR(ahead.y, 250, 1e-2f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    // Five units to the left at depth 10 is 125 px, so x comes out near 375.
    EXPECT_LT(cam.WorldToScreenPoint({11, 2, 8}).x, 500.0f);
    // On the camera plane the projection stays finite; behind the camera the depth is negative.
    Vector3 onPlane = cam.WorldToScreenPoint({1, 2, 4});
    // The depth here is zero, so a plain perspective division would give infinity.
    EXPECT_TRUE(std::isfinite(onPlane.x));
    EXPECT_LT(cam.WorldToScreenPoint({-9, 2, 3}).z, 0.0f);

    // The main camera is the enabled one tagged "MainCamera".
    auto& other = SceneObject::Create("other").AddComponent<engine::Camera>();
    // Now neither camera qualifies: one is tagged but disabled, the other enabled but untagged.
    cam.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), nullptr);
    other.Object().SetTag("MainCamera");
    EXPECT_EQ(engine::Camera::Main(), &other);
}

TEST_F(UiTest, ImageTextSliderAndScrollView) {
    auto& canvas = MakeCanvas("canvas", 0);
    Image& image = MakeImage("icon", canvas, {10, 10});
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    image.SetFillAmount(-1.0f);
    EXPECT_EQ(image.FillAmount(), 0.0f);
    image.SetNativeSize();  // no sprite: nothing
    EXPECT_EQ(image.GetRectTransform()->SizeDelta(), (Vector2{10, 10}));
    image.SetSprite(engine::Sprite::Create("coin", {64, 32}));
    image.GetRectTransform()->SetAnchors({0, 0}, {1, 1});
    // The rectangle is checked, not the size delta, because the anchors are now stretched: a delta
    // of (64, 32) would make it 1064 x 2032 on this canvas.
    image.SetNativeSize();
    EXPECT_EQ(image.GetRectTransform()->GetRect().Size(), (Vector2{64, 32}));

    auto& text = Element("label", &canvas, {100, 40}).AddComponent<engine::Text>();
    text.SetText("<color=#ffffe0>12</color>/50");
    // The markup comes back as written, tags included.
    EXPECT_EQ(text.GetText(), "<color=#ffffe0>12</color>/50");

    auto& slider = Element("slider", &canvas, {100, 20}).AddComponent<engine::Slider>();
    std::vector<float> changes;
    slider.OnValueChanged().Subscribe(engine::Delegate<float>::Wrap([&](float v) { changes.push_back(v); }));
    // Clamped to the current maximum of 1, so the event carries 1 and not the 2 asked for.
    slider.SetValue(2.0f);
    slider.SetValue(1.0f);  // unchanged after clamping: no event
    slider.SetMaxValue(10.0f);
    slider.SetWholeNumbers(true);
    // Rounded to 4 before the event is raised. Changing the maximum and the whole-number setting
    // raised none, so the list holds just 1 and 4.
    slider.SetValue(3.6f);
    slider.SetValueWithoutNotify(5.0f);
    EXPECT_EQ(changes, (std::vector<float>{1.0f, 4.0f}));
    // The silent change did take effect: 5 on a range of 0 to 10 is 0.5.
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.5f);

    auto& scroll = Element("scroll", &canvas, {300, 100}).AddComponent<engine::ScrollRect>();
    // With no viewport assigned, the scroll view's own rectangle stands in for it.
    EXPECT_EQ(scroll.Viewport(), &Rt(scroll.Object()));
    auto& content = Element("content", &scroll.Object(), {900, 100});
    scroll.SetContent(&Rt(content));
    EXPECT_EQ(scroll.Content(), &Rt(content));
    SceneObject::Destroy(content);
    RunFrames(1);
    // A destroyed content reads as null instead of leaving a dangling pointer.
    EXPECT_EQ(scroll.Content(), nullptr);
}

TEST_F(UiTest, InterfaceTweens) {
    auto& canvas = MakeCanvas("canvas", 0);
    auto& arrow = Element("arrow", &canvas, {10, 10});
    Image& bar = MakeImage("bar", canvas, {10, 10});
    auto& label = Element("label", &canvas, {10, 10}).AddComponent<engine::Text>();
    auto& slider = Element("slider", &canvas, {10, 10}).AddComponent<engine::Slider>();
    int sliderEvents = 0;
    slider.OnValueChanged().Subscribe(engine::Delegate<float>::Wrap([&](float) { ++sliderEvents; }));
    // The fill must start at 0 for the halfway check to read 0.5.
    bar.SetFillAmount(0.0f);

    using engine::Tweens;
    Tweens::AnchorPosX(Rt(arrow), 260.0f, 0.4f).SetEase(engine::Ease::Linear);
    Tweens::FillAmount(bar, 1.0f, 0.4f).SetEase(engine::Ease::Linear);
    Tweens::Color(label, engine::Color::Red(), 0.4f).SetEase(engine::Ease::Linear);
    // Runs on the same image as the fill tween; the two change different properties and do not
    // disturb each other.
    Tweens::Fade(bar, 0.0f, 0.4f).SetEase(engine::Ease::Linear);
    Tweens::Value(slider, 1.0f, 0.4f).SetEase(engine::Ease::Linear);
    // Two frames of 0.1 s are half of the 0.4 s duration, so with linear easing each value is
    // midway, such as 260 / 2 = 130.
    RunFrames(2, 0.1);
    EXPECT_NEAR(Rt(arrow).AnchoredPosition().x, 130.0f, 1e-3f);
    EXPECT_NEAR(bar.FillAmount(), 0.5f, 1e-5f);
    EXPECT_NEAR(label.GetColor().g, 0.5f, 1e-5f);
    EXPECT_NEAR(bar.GetColor().a, 0.5f, 1e-5f);
    // Fading changes alpha alone; the colour channels stay as they were.
    EXPECT_EQ(bar.GetColor().r, 1.0f);
    EXPECT_NEAR(slider.Value(), 0.5f, 1e-5f);
    RunFrames(2, 0.1);
    // End values are compared exactly: a finished tween must land on its target, not merely close
    // to it.
    EXPECT_EQ(Rt(arrow).AnchoredPosition().x, 260.0f);
    EXPECT_EQ(bar.FillAmount(), 1.0f);
    EXPECT_EQ(label.GetColor(), engine::Color::Red());
    EXPECT_EQ(slider.Value(), 1.0f);
    // One event for each of the four frames, as the slider moves through 0.25, 0.5, 0.75 and 1.
    EXPECT_EQ(sliderEvents, 4);
}

}  // namespace
