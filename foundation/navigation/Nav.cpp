/*
 * Turns the back key into navigation and gives callers the scene's three managers. A press goes
 * from Update to HandleEscapeButton, which deals with the popup first and with the panel after it.
 * The static accessors share one cached state, which also holds the time that decides between
 * remembering a press and quitting.
 */
#include "foundation/navigation/Nav.h"

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "foundation/navigation/CommonContentTypes.h"
#include "foundation/navigation/OverlayManager.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/navigation/PopupManager.h"

namespace ZantraNavigation {

namespace {
struct NavState {
    engine::Ref<PanelManager> panel;
    engine::Ref<PopupManager> popup;
    engine::Ref<OverlayManager> overlay;
    engine::DateTime lastQuitRequested = engine::DateTime::MinValue();
};

NavState& State() {
    static engine::ProcessLocal<NavState> state;
    return *state;
}

// The cache comes in by reference, so a found manager is kept for later calls. A failed search
// leaves it empty, and the next call searches the scene again.
template <class T>
T* Find(engine::Ref<T>& cache) {
    if (!cache) cache = engine::Ref<T>(engine::SceneObject::FindObjectOfType<T>());
    return cache.Get();
}

constexpr double kDoublePressMilliseconds = 1000.0;
}  // namespace

void YolNavigation::SetPanelManagerRef(PanelManager* manager) {
    panelManager_ = engine::Ref<PanelManager>(manager);
}
void YolNavigation::SetPopupManagerRef(PopupManager* manager) {
    popupManager_ = engine::Ref<PopupManager>(manager);
}
void YolNavigation::SetOverlayManagerRef(OverlayManager* manager) {
    overlayManager_ = engine::Ref<OverlayManager>(manager);
}

void YolNavigation::Update() {
    if (handleBackKey_ && engine::Input::GetKeyDown(engine::KeyCode::Escape)) Nav::HandleEscapeButton();
}

PanelManager* Nav::Panel() {
    return Find(State().panel);
}
PopupManager* Nav::Popup() {
    return Find(State().popup);
}
OverlayManager* Nav::Overlay() {
    return Find(State().overlay);
}

engine::DateTime Nav::LastQuitRequested() {
    return State().lastQuitRequested;
}

void Nav::HandleEscapeButton() {
    if (PopupManager* popups = Popup()) {
        PopupView* shown = popups->ActivePopupView();
        if (shown && shown->CloseButton()) popups->Close();
    }
    PanelManager* panels = Panel();
    // With no panel shown, for example while ChangePanel waits between closing and opening, the
    // press ends here and its time is not remembered.
    if (!panels || !panels->ActiveView()) return;
    if (panels->CompareActiveContentType(CommonContentTypes::MainMenuPanel)) {
        auto& state = State();
        const engine::DateTime now = engine::Time::UtcNow();
        // Presses at 0 ms and 600 ms give 600, which quits. Presses at 0 ms and 1000 ms give 1000,
        // which is not below the limit, so the second becomes the remembered one. The initial
        // minimum date lies so far back that the first press cannot quit.
        const double sinceLast = (now - state.lastQuitRequested).TotalMilliseconds();
        // A clock set back between two presses is no double press.
        if (sinceLast >= 0.0 && sinceLast < kDoublePressMilliseconds)
            engine::Application::Quit();
        else
            state.lastQuitRequested = now;
    } else {
        panels->ChangePanel(CommonContentTypes::MainMenuPanel);
    }
}

}  // namespace ZantraNavigation
