/*
 * Tracks the one active view of a manager and turns that view's reports into manager events.
 * Initialize looks up the view, makes it active and subscribes to it; ContentOpened and
 * ContentClosed then answer its reports, the latter returning the manager to idle. Close only
 * announces the closing, so the active view stays set until the view itself reports Closed.
 * CloseAndDo builds on that report to run an action afterwards.
 */
#include "foundation/navigation/ContentManagerBase.h"

#include "engine/core/ProcessState.h"
#include "foundation/scheduling/CoroutineController.h"

namespace ZantraNavigation {

using ZantraCoroutine::CoroutineController;

ContentManagerBase::ContentManagerBase() {
    variations_.Add(kDefaultVariation, ContentDefinitionDictionary{});
}

ContentManagerBase::~ContentManagerBase() = default;

engine::Event<const std::string&>& ContentManagerBase::ActiveContentTypeChanged() {
    static engine::ProcessLocal<engine::Event<const std::string&>> event;
    return *event;
}

ContentDefinitionDictionary& ContentManagerBase::Definitions() {
    return variations_[kDefaultVariation];
}

void ContentManagerBase::AddDefinition(const std::string& contentType, ContentBase* content,
                                       const std::string& variation) {
    if (!variations_.ContainsKey(variation)) variations_.Add(variation, ContentDefinitionDictionary{});
    auto& table = variations_[variation];
    if (table.ContainsKey(contentType)) return;
    table.Add(contentType, engine::Ref<ContentBase>(content));
}

bool ContentManagerBase::CompareActiveContentType(const std::string& contentType) const {
    const ContentBase* view = ActiveView();
    return view && view->ContentType() == contentType;
}

ContentBase* ContentManagerBase::BoundView(const std::string& contentType) {
    auto& table = Definitions();
    if (!table.ContainsKey(contentType)) return nullptr;
    return table[contentType].Get();
}

void ContentManagerBase::Start() {
    // typeid on the dereferenced pointer yields the object's own class rather than ContentBase, so
    // GetDefinition finds exact classes only. Empty bindings are left out of the class table.
    for (const auto& [contentType, view] : Definitions()) {
        ContentBase* v = view.Get();
        if (!v) continue;
        // Two bindings of one class make the table ambiguous; the scene data is at fault.
        if (!typeDictionary_.emplace(std::type_index(typeid(*v)), contentType).second)
            throw std::invalid_argument("An item with the same key has already been added.");
    }
}

void ContentManagerBase::Unwire(ContentBase& view) {
    view.Opened.Unsubscribe(this, &ContentManagerBase::ContentOpened);
    view.Closed.Unsubscribe(this, &ContentManagerBase::ContentClosed);
}

ContentBase* ContentManagerBase::Initialize(std::shared_ptr<ContentParams> params) {
    if (!params) return nullptr;
    // A copy, which stays valid for the events below even if a handler replaces the active
    // parameters.
    const std::string contentType = params->ContentType();
    ContentBase* view = BoundView(contentType);
    if (!view) return nullptr;
    // Raised while ActiveView still returns the previous view or null; BlackenManager's handlers
    // depend on the argument for the new type.
    Opening.Raise(contentType);
    activeParams_ = std::move(params);
    activeView_ = engine::Ref<ContentBase>(view);
    ActiveViewChanged.Raise(contentType);
    ActiveContentTypeChanged().Raise(contentType);
    // Initialising the shown view again must not double its reports.
    Unwire(*view);
    view->Opened.Subscribe(this, &ContentManagerBase::ContentOpened);
    view->Closed.Subscribe(this, &ContentManagerBase::ContentClosed);
    return view;
}

void ContentManagerBase::Close() {
    if (ContentBase* view = ActiveView()) {
        const std::string contentType = view->ContentType();
        Closing.Raise(contentType);
    }
}

void ContentManagerBase::UpdateContent(const std::string& contentType) {
    UpdateContent(std::make_shared<ContentParams>(contentType));
}

void ContentManagerBase::UpdateContent(std::shared_ptr<ContentParams> params) {
    if (!params || !CompareActiveContentType(params->ContentType())) return;
    // Initialize gets its own copy of the pointer because params is still needed for UpdateView.
    // It also raises Opening and both change events again, although the view stays the same.
    ContentBase* view = Initialize(params);
    if (view) view->UpdateView(std::move(params));
}

void ContentManagerBase::ContentOpened() {
    ContentBase* view = ActiveView();
    if (!view) return;
    // One opening gives one Opened event; Initialize subscribes again for the next.
    view->Opened.Unsubscribe(this, &ContentManagerBase::ContentOpened);
    const std::string contentType = activeParams_ ? activeParams_->ContentType() : view->ContentType();
    Opened.Raise(contentType);
}

void ContentManagerBase::ContentClosed(bool /*isSuccess*/) {
    ContentBase* view = ActiveView();
    if (!view) return;
    // Read before the reset below, which drops the parameters that supply it.
    const std::string contentType = activeParams_ ? activeParams_->ContentType() : view->ContentType();
    // A view closed before it finished opening would otherwise still report its next opening twice.
    Unwire(*view);
    activeParams_.reset();
    activeView_.Reset();
    // Raised last, so that handlers see an idle manager and a screen they initialise from here is
    // not cleared afterwards.
    Closed.Raise(contentType);
}

void ContentManagerBase::CloseAndDo(std::function<void()> action) {
    if (!ActiveView()) {
        if (action) action();
        return;
    }
    if (action) doAfterCloseAction_ = std::move(action);
    // Subscribed before Close, since a view may report that it has closed while Close is still
    // running.
    Closed.Subscribe(this, &ContentManagerBase::OnPreviousContentClosed);
    Close();
}

void ContentManagerBase::OnPreviousContentClosed(const std::string& /*contentType*/) {
    // Serves a single closing; left subscribed, it would react to later closings that have nothing
    // to do with CloseAndDo.
    Closed.Unsubscribe(this, &ContentManagerBase::OnPreviousContentClosed);
    // The callback runs later, when the manager may be gone, so it holds a Ref and tests it
    // instead of capturing this. The stored action can also be empty, as after CloseAndDo with an
    // empty function.
    CoroutineController::DoAfterFixedUpdate([self = engine::Ref<ContentManagerBase>(this)] {
        if (!self || !self->doAfterCloseAction_) return;
        // Taken out before it runs, so that a CloseAndDo from inside the action keeps its own action.
        auto action = std::move(self->doAfterCloseAction_);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly for the
        // test above to work next time.
        self->doAfterCloseAction_ = nullptr;
        action();
    });
}

}  // namespace ZantraNavigation
