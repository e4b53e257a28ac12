#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "foundation/navigation/ContentManagerBase.h"
#include "foundation/navigation/IPanelAnimationsHandler.h"
#include "foundation/navigation/ListContainer.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/NavigationType.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/navigation/StackQueue.h"
#include "foundation/scheduling/CoroutineController.h"

namespace ZantraNavigation {

// The wait list that the popup and overlay managers share. Every registration enters the list; one routine
// at a time (the open routine) opens the front entry once nothing is shown, the manager's switch is on and
// the front is not barred. The routine runs after every registration (first stepped one frame later), one
// fixed-step length of real time after every close, after the next opening the manager waits for when a
// barred entry holds the front, and after the shown panel's animations when it waited for them.
//
// `Entry` is the manager's wait-list entry: it holds `std::shared_ptr<P> Params` and a static
// `CreateOpenInfo(params)`. The managers supply only what differs between them: what bars an entry, what
// opens past the bar, which opening to wait for before a retry, how to wait for the panel's animations, how
// an entry opens and what is raised when nothing waits.
template <class Entry>
class QueuedContentManager : public ContentManagerBase {
  public:
    using Params = typename decltype(Entry::Params)::element_type;

    // Scene data: content types not registered again while one of them is shown or waiting.
    ListContainer& NoDuplicateList() { return noDuplicateList_; }

    bool ExistsInQueue(const std::string& contentType) const;
    bool IsQueueStackEmpty() const { return waitStackQueue_.Count() == 0; }
    const StackQueue<std::shared_ptr<Entry>>& WaitList() const { return waitStackQueue_; }

    // Whether what is shown now bars the parameters' content type.
    virtual bool IsBlacklisted(const std::shared_ptr<Params>& params) const = 0;
    // May the front of the wait list open now? The open routine asks with true, which, when a barred entry
    // holds the front (or the shown view is itself barred), waits for the next opening the manager names
    // and stops the routine.
    bool ShouldOpen(bool shouldRegisterForPanelOpen = false);
    engine::Routine OpenFromQueue(bool skipAnimations = false);

    void OnDestroy() override { StopOpenRoutine(); }
    // The shown view reported closed: the open routine runs again one fixed-step length of real time later.
    void ContentClosed(bool isSuccess) override;

  protected:
    // `routineClass` is the manager's class name: every run of its open routine goes under the key the
    // scheduler would derive for a routine of that class, so that a new run replaces the one in progress.
    explicit QueuedContentManager(std::string routineClass)
        : routineKey_(std::move(routineClass) + "OpenFromQueue") {}

    // The manager's switch (ShouldOpenPopup, ShouldOpenOverlay): off, nothing opens from the wait list.
    bool OpenSwitch() const { return shouldOpen_; }
    void SetOpenSwitch(bool on) { shouldOpen_ = on; }
    StackQueue<std::shared_ptr<Entry>>& Queue() { return waitStackQueue_; }

    // The no-duplicate rule: the content type is listed and is shown or waiting already.
    bool IsDuplicate(const std::string& contentType) const {
        return noDuplicateList_.Contains(contentType) &&
               (CompareActiveContentType(contentType) || ExistsInQueue(contentType));
    }
    // Puts the parameters into the wait list and restarts the open routine. What cannot open now always
    // goes to the front (its navigation type turns to Stack), whatever the caller asked.
    void Enlist(std::shared_ptr<Params> params);
    void RestartOpenRoutine(bool skipAnimations = false);
    void StopOpenRoutine();
    // The shown panel's animations, when it plays its own.
    static IPanelAnimationsHandler* ShownPanelAnimations();
    // The view bound to the content type as a View: null when the binding is empty, an invalid-cast error
    // for a view of another kind (and the table's missing-key error for an unbound content type).
    template <class View>
    View* DefinitionAs(const std::string& contentType);

    // The policies.
    // Whether the front entry opens, with the switch on, whatever bars it.
    virtual bool OpensPastBlacklist(const Entry& front) const = 0;
    // Called when a barred entry holds the front: arrange to restart the open routine on the next opening.
    virtual void RetryOnNextOpening() = 0;
    // The shown panel still animates: a wait after which the routine goes on to open, or none to end the
    // run (having arranged its own restart).
    virtual std::optional<engine::Wait> WaitForPanelAnimations(IPanelAnimationsHandler& animations) = 0;
    virtual void OpenEntry(const std::shared_ptr<Entry>& entry) = 0;
    // Raised when the open routine finds nothing waiting and nothing shown.
    virtual void RaiseAllClosed() = 0;

  private:
    engine::Routine OpenFromQueue(engine::Ref<QueuedContentManager> self, bool skipAnimations);
    // Opens the front entry, or raises the all-closed event when nothing waits.
    void OpenNextWaiting(bool skipAnimations);

    ListContainer noDuplicateList_;
    StackQueue<std::shared_ptr<Entry>> waitStackQueue_;
    const std::string routineKey_;
    // Set by the first start: a manager that never started its routine stops nothing.
    std::string openFromQueueKey_;
    bool shouldOpen_ = true;
};

template <class Entry>
bool QueuedContentManager<Entry>::ExistsInQueue(const std::string& contentType) const {
    const StackQueue<std::shared_ptr<Entry>> copy = waitStackQueue_;
    for (const auto& entry : copy)
        if (entry && entry->Params && entry->Params->ContentType() == contentType) return true;
    return false;
}

template <class Entry>
bool QueuedContentManager<Entry>::ShouldOpen(bool shouldRegisterForPanelOpen) {
    const std::shared_ptr<Entry> front = waitStackQueue_.PeekStack();
    if (shouldOpen_ && front && OpensPastBlacklist(*front)) return true;

    bool registerForRetry = false;
    if (ContentBase* shown = ActiveView();
        shown && IsBlacklisted(std::make_shared<Params>(shown->ContentType()))) {
        if (!shouldRegisterForPanelOpen) return false;
        registerForRetry = true;
    }
    if (!registerForRetry) {
        if (!front) return shouldOpen_;
        const bool barred = IsBlacklisted(front->Params);
        if (!shouldRegisterForPanelOpen || !barred) return shouldOpen_ && !barred;
    }
    RetryOnNextOpening();
    StopOpenRoutine();
    return false;
}

template <class Entry>
void QueuedContentManager<Entry>::Enlist(std::shared_ptr<Params> params) {
    auto entry = Entry::CreateOpenInfo(params);
    if (IsBlacklisted(params) || !ShouldOpen(false)) params->SetNavigationType(NavigationType::Stack);
    if (params->NavigationType() == NavigationType::Stack)
        waitStackQueue_.Push(std::move(entry));
    else
        waitStackQueue_.Enqueue(std::move(entry));
    RestartOpenRoutine();
}

template <class Entry>
void QueuedContentManager<Entry>::ContentClosed(bool isSuccess) {
    ContentManagerBase::ContentClosed(isSuccess);
    ZantraCoroutine::CoroutineController::DoAfterFixedUpdate(
        [self = engine::Ref<QueuedContentManager>(this)] {
            if (self) self->RestartOpenRoutine();
        });
}

template <class Entry>
void QueuedContentManager<Entry>::RestartOpenRoutine(bool skipAnimations) {
    openFromQueueKey_ = routineKey_;
    ZantraCoroutine::CoroutineController::StartCoroutine(OpenFromQueue(skipAnimations), openFromQueueKey_,
                                                         true);
}

template <class Entry>
void QueuedContentManager<Entry>::StopOpenRoutine() {
    if (!openFromQueueKey_.empty()) ZantraCoroutine::CoroutineController::StopCoroutine(openFromQueueKey_);
}

template <class Entry>
IPanelAnimationsHandler* QueuedContentManager<Entry>::ShownPanelAnimations() {
    PanelManager* panels = Nav::Panel();
    return panels ? dynamic_cast<IPanelAnimationsHandler*>(panels->ActivePanelView()) : nullptr;
}

template <class Entry>
template <class View>
View* QueuedContentManager<Entry>::DefinitionAs(const std::string& contentType) {
    ContentBase* view = Definitions()[contentType].Get();
    if (!view) return nullptr;
    auto* typed = dynamic_cast<View*>(view);
    if (!typed) throw std::bad_cast();
    return typed;
}

template <class Entry>
engine::Routine QueuedContentManager<Entry>::OpenFromQueue(bool skipAnimations) {
    // The run is first stepped a frame later; the manager may be gone by then.
    return OpenFromQueue(engine::Ref<QueuedContentManager>(this), skipAnimations);
}

template <class Entry>
engine::Routine QueuedContentManager<Entry>::OpenFromQueue(engine::Ref<QueuedContentManager> self,
                                                           bool skipAnimations) {
    // The check runs in each frame's routine step and its answer is acted on at the end of that frame, so
    // what waits for the switch opens in the first frame after it turns on. (Checking again right at the
    // end of the frame would act on that answer only at the end of the next one.)
    for (;;) {
        if (!self) co_return;
        const bool shouldOpen = self->ShouldOpen(true);
        co_await engine::WaitForEndOfFrame();
        if (!self) co_return;
        if (shouldOpen) break;
        co_await engine::NextFrame();
    }
    if (self->ActiveView()) co_return;
    if (!skipAnimations) {
        if (IPanelAnimationsHandler* handler = ShownPanelAnimations();
            handler && !handler->IsAnimationsFinished()) {
            std::optional<engine::Wait> wait = self->WaitForPanelAnimations(*handler);
            if (!wait) co_return;
            // Awaited as a named local: the compiler mishandles a wait that carries a predicate when it is
            // a temporary inside the co_await, and destroys its captures twice.
            engine::Wait panelWait = std::move(*wait);
            co_await std::move(panelWait);
            if (!self) co_return;
        }
    }
    self->OpenNextWaiting(skipAnimations);
}

template <class Entry>
void QueuedContentManager<Entry>::OpenNextWaiting(bool skipAnimations) {
    if (IsQueueStackEmpty()) {
        RaiseAllClosed();
        return;
    }
    OpenEntry(waitStackQueue_.Pop());
    // An entry that showed nothing at all (an unbound content type) must not hold back the ones behind it:
    // a fresh run checks the next front entry as any run does.
    if (!ActiveView()) RestartOpenRoutine(skipAnimations);
}

}  // namespace ZantraNavigation
