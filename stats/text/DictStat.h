#pragma once

#include <memory>
#include <string>

#include "engine/json/JsonUtility.h"
#include "foundation/collections/ObservableDict.h"
#include "stats/text/CollectionStatTypes.h"
#include "stats/text/StringStat.h"

namespace ZantraGM::YolStats {

// A stat whose value is a live dictionary, kept in step with its text {"_keys":[...],"_values":[...]}.
// Every change of the dictionary marks the stat dirty and then rewrites the text, so a Changed handler
// raised by a change still reads the text from before it. The empty text stands for an empty
// dictionary everywhere. A dictionary stat is synced from construction on.
//
// A text that does not read as a dictionary leaves the stat exactly as it was: Set and Reconstruct read
// the text first and only then commit it.
template <class TKey, class TValue>
class DictStat : public StringStat {
  public:
    using Dict = ZantraUtils::ObservableDict<TKey, TValue>;

    // The text becomes the dictionary's compact form. Throws engine::JsonFormError when it does not read
    // as a dictionary.
    explicit DictStat(const std::string& current) : StringStat(current, true) {
        dict_ = ReadDict(current);
        SetCurrent(engine::JsonUtility::ToJson(*dict_));
        dict_->Changed().Subscribe(this, &DictStat::ObservableDictOnChanged);
    }

    ~DictStat() override { dict_->Changed().Unsubscribe(this, &DictStat::ObservableDictOnChanged); }

    const StatType& GetStatType() const override { return StatType::Of<Dict>(); }

    // Re-seeds the stat in place: the sync flag, the text as given (until the next change) and a new live
    // dictionary copied from the text's entries. Marks nothing dirty and raises nothing; the dictionary
    // held before is let go.
    void Reconstruct(const std::string& value, bool syncRemote) override {
        std::shared_ptr<Dict> read = ReadDict(value);
        auto next = std::make_shared<Dict>(*read);
        StringStat::Reconstruct(value, syncRemote);
        SetCurrent(value);
        dict_->Changed().Unsubscribe(this, &DictStat::ObservableDictOnChanged);
        dict_ = std::move(next);
        dict_->Changed().Subscribe(this, &DictStat::ObservableDictOnChanged);
    }

  protected:
    // Any dictionary type passes here; Get then insists on the exact one.
    void ValidateType(const StatType& type) const override {
        if (type.Name().find("ObservableDict") == std::string::npos) throw InvalidCastException();
    }

    std::any GetValue(const StatType& requested) override {
        ValidateType(requested);
        if (!(requested == StatType::Of<Dict>())) throw InvalidCastException();
        return dict_;
    }

    // Only a text is accepted: it refills the same live dictionary, raising Changed once for the
    // clearing, once per entry and once at the end.
    bool SetValue(const StatType& requested, std::any value) override {
        if (!(requested == StatType::Of<std::string>())) throw InvalidCastException();
        auto text = std::any_cast<std::string>(std::move(value));
        if (text == Current()) return false;
        std::shared_ptr<Dict> read = ReadDict(text);
        SetCurrent(std::move(text));
        dict_->Clear();
        for (const auto& entry : *read) dict_->Add(entry.first, entry.second);
        return CommitChange();
    }

  private:
    static std::shared_ptr<Dict> ReadDict(const std::string& text) {
        if (text.empty()) return std::make_shared<Dict>();
        return engine::JsonUtility::FromJsonShared<Dict>(text);
    }

    void ObservableDictOnChanged() {
        SetIsDirty(true);
        SetCurrent(engine::JsonUtility::ToJson(*dict_));
    }

    std::shared_ptr<Dict> dict_;
};

}  // namespace ZantraGM::YolStats
