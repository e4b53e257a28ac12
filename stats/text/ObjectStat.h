#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/json/JsonUtility.h"
#include "foundation/collections/IObservableModel.h"
#include "stats/text/ModelStatTypes.h"
#include "stats/text/StringStat.h"

namespace ZantraGM::YolStats {

// A stat whose value is a live model (the coin amount is an ObjectStat<ScientificFloat>), kept in step
// with its JSON text: a change the model reports rewrites the text and then marks the stat dirty, so a
// Changed handler reads the new text. The text a stat receives (constructor, Reconstruct, Set with a
// text) is kept as given until the next model change; the empty text stands for a model made by T1's
// default constructor.
//
// Its stat type is the observable-model interface, which is how the store recognises it; Get and Set
// check against T1 instead. Object stats are always synced.
//
// A text that does not read as a T1 leaves the stat exactly as it was: the text is read first and only
// then committed, so an unreadable text never replaces a good one.
template <class T1>
requires std::derived_from<T1, ZantraUtils::IObservableModel> && std::default_initializable<T1> &&
    engine::JsonRecord<T1>
class ObjectStat : public StringStat {
  public:
    using ModelPtr = std::shared_ptr<T1>;

    // `syncR` is accepted and not used: an object stat is synced whatever it says. Throws
    // engine::JsonFormError when `current` does not read as a T1.
    ObjectStat(std::string current, bool syncR) : StringStat(current, true) {
        (void)syncR;
        SetObjectModel(ReadModel(current));
    }

    ~ObjectStat() override {
        if (objectModel_) objectModel_->PropertyChanged().Unsubscribe(this, &ObjectStat::OnPropertyChanged);
    }

    const StatType& GetStatType() const override { return StatType::Of<ZantraUtils::IObservableModel>(); }

    // Re-seeds the stat in place: the sync flag, the text as given and always a new model. Marks nothing
    // dirty and raises nothing; the model held before is let go and its changes no longer reach the stat.
    void Reconstruct(const std::string& value, bool syncRemote) override {
        ModelPtr model = ReadModel(value);
        StringStat::Reconstruct(value, syncRemote);
        SetCurrent(value);
        SetObjectModel(std::move(model));
    }

  protected:
    std::any GetValue(const StatType& requested) override {
        if (!(requested == StatType::Of<T1>()) || typeid(*objectModel_) != typeid(T1))
            throw InvalidCastException();
        return objectModel_;
    }

    bool SetValue(const StatType& requested, std::any value) override {
        if (requested == StatType::Of<T1>())
            return SerializeObject(std::any_cast<ModelPtr>(std::move(value)));
        if (requested == StatType::Of<std::string>())
            return ParseString(std::any_cast<std::string>(std::move(value)));
        throw InvalidCastException("Cannot cast value of type " + ValueTypeName(requested, value) +
                                   " to type " + StatType::Of<T1>().Name());
    }

  private:
    static ModelPtr ReadModel(const std::string& text) {
        if (text.empty()) return std::make_shared<T1>();
        return engine::JsonUtility::FromJsonShared<T1>(text);
    }

    // The name of the value's own type: a model handed over as the interface is named by its class.
    static std::string ValueTypeName(const StatType& requested, const std::any& value) {
        if (requested == StatType::Of<ZantraUtils::IObservableModel>()) {
            const auto& model = std::any_cast<const std::shared_ptr<ZantraUtils::IObservableModel>&>(value);
            if (!model) return requested.Name();
            // typeid of a plain reference, with no call inside it
            const ZantraUtils::IObservableModel& held = *model;
            if (typeid(held) == typeid(T1)) return StatType::Of<T1>().Name();
        }
        return requested.Name();
    }

    // The object path: identity decides; the model held before is left as it was, so a caller can keep
    // it as the previous value.
    bool SerializeObject(ModelPtr model) {
        if (!model) throw ArgumentException("Value cannot be null.");
        // Raw pointers: the model type may define == by value on its shared pointers.
        if (model.get() == objectModel_.get()) return false;
        std::string text = engine::JsonUtility::ToJson(*model);
        SetCurrent(std::move(text));
        SetObjectModel(std::move(model));
        return CommitChange();
    }

    // The text path: the text is kept as given.
    bool ParseString(std::string value) {
        if (value == Current()) return false;
        ModelPtr model = ReadModel(value);
        SetCurrent(std::move(value));
        SetObjectModel(std::move(model));
        return CommitChange();
    }

    void SetObjectModel(ModelPtr model) {
        if (objectModel_) objectModel_->PropertyChanged().Unsubscribe(this, &ObjectStat::OnPropertyChanged);
        objectModel_ = std::move(model);
        objectModel_->PropertyChanged().Subscribe(this, &ObjectStat::OnPropertyChanged);
    }

    void OnPropertyChanged() {
        SetCurrent(engine::JsonUtility::ToJson(*objectModel_));
        SetIsDirty(true);
    }

    ModelPtr objectModel_;
};

}  // namespace ZantraGM::YolStats
