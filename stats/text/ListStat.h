#pragma once

#include <memory>
#include <string>

#include "engine/json/JsonUtility.h"
#include "foundation/collections/ObservableList.h"
#include "stats/text/CollectionStatTypes.h"
#include "stats/text/StringStat.h"

namespace ZantraGM::YolStats {

// A stat whose value is a live list that the game changes in place. Every change of the list marks the
// stat dirty and then rewrites the text as {"_list":[...]}; a Changed handler raised by a list change
// therefore still reads the text from before that change. A list stat is synced from construction on.
//
// A text that does not read as a list leaves the stat exactly as it was: Set and Reconstruct read the
// text first and only then commit it, so an unreadable text never replaces a good one.
template <class T1>
class ListStat : public StringStat {
  public:
    using List = ZantraUtils::ObservableList<T1>;

    // The empty text gives an empty list; a text without "_list" anywhere (a bare array) is wrapped as
    // the list's member first. The text becomes the list's compact form. Throws engine::JsonFormError
    // when the text does not read as a list.
    explicit ListStat(const std::string& current) : StringStat(current, true) {
        list_ = current.empty() ? std::make_shared<List>() : ReadList(Wrapped(current));
        SetCurrent(engine::JsonUtility::ToJson(*list_));
        list_->Changed().Subscribe(this, &ListStat::ObservableListOnChanged);
    }

    ~ListStat() override { list_->Changed().Unsubscribe(this, &ListStat::ObservableListOnChanged); }

    const StatType& GetStatType() const override { return StatType::Of<List>(); }

    // Re-seeds the stat in place: the sync flag, the text as given (until the next list change) and a new
    // live list object copied from the text's elements. Marks nothing dirty and raises nothing; the list
    // held before is let go and its later changes no longer reach the stat.
    void Reconstruct(const std::string& value, bool syncRemote) override {
        std::shared_ptr<List> read = ReadList(value);
        auto next = std::make_shared<List>(*read);
        StringStat::Reconstruct(value, syncRemote);
        SetCurrent(value);
        list_->Changed().Unsubscribe(this, &ListStat::ObservableListOnChanged);
        list_ = std::move(next);
        list_->Changed().Subscribe(this, &ListStat::ObservableListOnChanged);
    }

  protected:
    // Any list type passes here; Get then insists on the exact one.
    void ValidateType(const StatType& type) const override {
        if (type.Name().find("ObservableList") == std::string::npos) throw InvalidCastException();
    }

    std::any GetValue(const StatType& requested) override {
        ValidateType(requested);
        if (!(requested == StatType::Of<List>())) throw InvalidCastException();
        return list_;
    }

    // Only a text is accepted: it refills the same live list object (its holders see the new elements),
    // raising Changed once for the clearing, once per element and once at the end.
    bool SetValue(const StatType& requested, std::any value) override {
        if (!(requested == StatType::Of<std::string>())) throw InvalidCastException();
        auto text = std::any_cast<std::string>(std::move(value));
        if (text == Current()) return false;
        std::shared_ptr<List> read = ReadList(text);
        SetCurrent(std::move(text));
        list_->Clear();
        for (const T1& item : read->Items()) list_->Add(item);
        return CommitChange();
    }

  private:
    static std::string Wrapped(const std::string& text) {
        if (text.find("_list") != std::string::npos) return text;
        return "{\"_list\" : " + text + "}";
    }

    static std::shared_ptr<List> ReadList(const std::string& text) {
        return engine::JsonUtility::FromJsonShared<List>(text);
    }

    void ObservableListOnChanged() {
        SetIsDirty(true);
        SetCurrent(engine::JsonUtility::ToJson(*list_));
    }

    std::shared_ptr<List> list_;
};

}  // namespace ZantraGM::YolStats
