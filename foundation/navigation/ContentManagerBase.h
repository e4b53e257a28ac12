#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/collections/SerializableDictionary.h"
#include "foundation/log/ZanLog.h"
#include "foundation/navigation/ContentBase.h"
#include "foundation/navigation/ContentParams.h"

namespace ZantraNavigation {

// Content type to view. The scene owns the views; the tables hold them by weak reference.
using ContentDefinitionDictionary =
    ZantraUtils::SerializableDictionary::SerializableDictionary<std::string, engine::Ref<ContentBase>>;
// Variation name to definition table.
using UiVariationsDictionary =
    ZantraUtils::SerializableDictionary::SerializableDictionary<std::string, ContentDefinitionDictionary>;

// What the panel, popup and overlay managers share: the bindings of content types to views, the active
// screen, and the events of its opening and closing. A manager is idle or shows one view: Initialize makes
// a view active, and the view's Closed report makes the manager idle again.
class ContentManagerBase : public engine::Behaviour {
  public:
    static constexpr const char* kDefaultVariation = "Default";

    ~ContentManagerBase() override;

    // Variation name to table, filled from scene data; made with an empty "Default" table.
    UiVariationsDictionary& Variations() { return variations_; }
    // The table in use, always the "Default" variation's (a missing-key error when the scene dropped it).
    ContentDefinitionDictionary& Definitions();
    // The view whose class is exactly T: a missing-key error when no view of that class was bound when the
    // manager started, an invalid-cast error when the binding now holds another class; null for an empty one.
    template <class T>
    T* GetDefinition() {
        auto it = typeDictionary_.find(std::type_index(typeid(T)));
        if (it == typeDictionary_.end())
            throw std::out_of_range("The given key was not present in the dictionary.");
        ContentBase* view = Definitions()[it->second].Get();
        if (!view) return nullptr;
        T* typed = dynamic_cast<T*>(view);
        if (!typed) throw std::bad_cast();
        return typed;
    }
    // Binds a view at run time, making the variation's table when missing; a bound content type keeps its
    // view. Bindings added after the manager started are not known to GetDefinition.
    void AddDefinition(const std::string& contentType, ContentBase* content,
                       const std::string& variation = kDefaultVariation);

    const std::shared_ptr<ContentParams>& ActiveParams() const { return activeParams_; }
    ContentBase* ActiveView() const { return activeView_.Get(); }
    // False when nothing is shown.
    bool CompareActiveContentType(const std::string& contentType) const;

    // Raised by every manager, with the content type, whenever it makes a screen active.
    static engine::Event<const std::string&>& ActiveContentTypeChanged();
    engine::Event<const std::string&> Opening;
    engine::Event<const std::string&> Opened;
    engine::Event<const std::string&> Closing;
    engine::Event<const std::string&> Closed;
    engine::Event<const std::string&> ActiveViewChanged;

    const ZantraLog::ZanLog& Log() const { return log_; }

    // Builds the class table from the bindings.
    void Start() override;
    // Makes the view of the parameters' content type the active one and listens to its reports; null (and
    // nothing raised) for empty parameters or an unbound content type. Neither opens the view nor checks
    // for one already shown: the managers do both.
    virtual ContentBase* Initialize(std::shared_ptr<ContentParams> params);
    // Raises Closing when a view is shown; the managers then close it.
    virtual void Close();
    virtual void UpdateContent(const std::string& contentType);
    // For the content type shown now only: initialises again with the new parameters and hands them on.
    virtual void UpdateContent(std::shared_ptr<ContentParams> params);
    // Handlers of the active view's Opened and Closed.
    virtual void ContentOpened();
    virtual void ContentClosed(bool isSuccess);

    // Closes the shown screen and runs the action one fixed-step length of real time after it reported
    // closed; with nothing shown, runs it at once. A later call during the same closing replaces the stored
    // action; an empty action keeps it.
    void CloseAndDo(std::function<void()> action);

  protected:
    ContentManagerBase();

    // The view bound to the content type in the table in use, or null.
    ContentBase* BoundView(const std::string& contentType);
    // Stops listening to the view's reports.
    void Unwire(ContentBase& view);

  private:
    void OnPreviousContentClosed(const std::string& contentType);

    UiVariationsDictionary variations_;
    std::unordered_map<std::type_index, std::string> typeDictionary_;
    std::shared_ptr<ContentParams> activeParams_;
    engine::Ref<ContentBase> activeView_;
    ZantraLog::ZanLog log_{"ContentManagerBase", ZantraLog::DebugLevels::Info};
    std::function<void()> doAfterCloseAction_;
};

}  // namespace ZantraNavigation
