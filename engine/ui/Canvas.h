#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Camera.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

// The root of a drawn interface. A screen-space root canvas spans the screen: its rectangle is the screen's
// size and its world position puts its lower-left corner at the world origin, so that the world position
// of any element below it is in screen pixels (the units of pointer positions). World-space canvases are
// ordinary 3D objects. Canvases draw, and are hit, in sorting order (higher on top); a nested canvas takes
// its root's order unless it overrides the sorting. A world-space canvas is hit through its event camera:
// the one set, else the main camera.
class Canvas : public Behaviour {
  public:
    ~Canvas() override;

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }
    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    // The camera that points at a world-space canvas; null means the main camera.
    Camera* WorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

    // No canvas above it in the hierarchy.
    bool IsRootCanvas() const;
    Canvas& RootCanvas();
    // The order this canvas draws with: its own when it is a root or overrides the sorting, else its root's.
    int EffectiveSortingOrder() const;

    // Fits every screen-space root canvas to the screen (after a resolution change).
    static void FitScreenCanvases();
    // Canvases that have woken and not been destroyed, in wake order.
    static const std::vector<Canvas*>& All();

    void Awake() override;

  private:
    void FitToScreen();

    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    bool registered_ = false;
};

// Fades and gates everything below it: its alpha multiplies the drawn alpha, and with interactable or
// blocks-raycasts off, the selectables below take no clicks or the graphics below take no touches.
// A group that ignores its parents starts the chain afresh.
class CanvasGroup : public Behaviour {
  public:
    float Alpha() const { return alpha_; }
    // Clamped to [0, 1].
    void SetAlpha(float a);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // Whether the groups on the object and its parents let interaction (or touches) through to it.
    static bool AllowsInteraction(const SceneObject& object);
    static bool AllowsRaycasts(const SceneObject& object);

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
