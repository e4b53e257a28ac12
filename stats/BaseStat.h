#pragma once

#include <any>
#include <string>

#include "engine/core/Event.h"
#include "stats/StatErrors.h"
#include "stats/StatType.h"

namespace ZantraGM::YolStats {

// One player statistic: a value of one fixed type, whether it belongs to the server-synced player data,
// a dirty flag and a change event. A stat knows neither its key nor the storage; the store reaches it
// only through these operations. Stats are shared by reference (std::shared_ptr) and never copied.
class BaseStat {
  public:
    virtual ~BaseStat() = default;
    BaseStat(const BaseStat&) = delete;
    BaseStat& operator=(const BaseStat&) = delete;

    // Raised each time true is written to IsDirty, so after every change of the value; a handler sees
    // the new value (for the list and dictionary stats: see there) and IsDirty already true.
    engine::Event<>& Changed() { return changed_; }

    bool SyncRemote() const { return syncRemote_; }

    bool IsDirty() const { return isDirty_; }
    // Writing true raises Changed every time, also when the stat already was dirty; writing false only
    // clears the flag (the store does that after writing the stat).
    void SetIsDirty(bool value);

    // The current value as text, in the kind's own format.
    virtual std::string StringValue() const = 0;

    // The current value. T must be the stat's own type (a few text-backed kinds widen or move that
    // check); any other T throws InvalidCastException before anything is read.
    template <class T>
    StatValue<T> Get() {
        return std::any_cast<StatValue<T>>(GetValue(StatType::Of<T>()));
    }

    // Stores a new value (clamped by ranged kinds). True when the stored value changed, which marks the
    // stat dirty and raises Changed; false, and silence, when it stayed the same. A T other than the
    // stat's own type throws InvalidCastException and changes nothing.
    template <class T>
    bool Set(StatValue<T> value) {
        return SetValue(StatType::Of<T>(), std::any(std::move(value)));
    }

    // The stat type: what the store dispatches on to choose a kind's storage form.
    virtual const StatType& GetStatType() const = 0;

  protected:
    explicit BaseStat(bool syncRemote) : syncRemote_(syncRemote) {}

    // Returns when `type` is the stat type; else throws InvalidCastException with its default text.
    virtual void ValidateType(const StatType& type) const;

    // The kind's side of Get and Set. `requested` describes T; the any holds a StatValue<T>, and GetValue
    // must return exactly that type.
    virtual std::any GetValue(const StatType& requested) = 0;
    virtual bool SetValue(const StatType& requested, std::any value) = 0;

    // What every kind ends a changing Set with: mark dirty (raising Changed) and report the change.
    bool CommitChange();

    void SetSyncRemote(bool value) { syncRemote_ = value; }

  private:
    engine::Event<> changed_;
    bool syncRemote_;
    bool isDirty_ = false;
};

}  // namespace ZantraGM::YolStats
