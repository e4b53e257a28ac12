#pragma once

namespace engine {

class RectTransform;
class LayoutController;

// Runs the layout. Every frame, after the late updates, each enabled layout controller runs, parents before
// children and widths before heights; a group whose result did not change leaves its children as they are.
// Code that reads a layout's result in the same frame it changed the elements rebuilds at once.
class LayoutRebuilder {
  public:
    // Lays out the element and everything below it now, whether or not anything changed.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // What the frame does: every enabled controller whose result changed.
    static void RebuildChanged();

  private:
    friend class LayoutController;
    static void Register(LayoutController& c);
    static void Forget(LayoutController& c);
};

}  // namespace engine
