#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "foundation/log/ZanLog.h"
#include "stats/BaseStat.h"
#include "stats/StatErrors.h"
#include "stats/kinds/FloatStat.h"
#include "stats/kinds/IntStat.h"
#include "stats/kinds/LongStat.h"
#include "stats/store/StatDictionary.h"

namespace ZantraGM::YolStats {

// The in-memory twin of PlayerStats: a process-wide table of stats with the same typed reads and
// writes, for values that last only as long as the process. Nothing is loaded, saved or exported, so a
// changed stat stays dirty. The table is the caller's (kept, not copied): later changes to it show here.
//
// Errors reach the caller: an unknown key (KeyNotFoundException), a type that does not fit
// (InvalidCastException), and any use before Initialize (std::logic_error).
class TempStats {
  public:
    TempStats() = delete;

    static void Initialize(std::shared_ptr<StatDictionary> stats);

    template <class T>
    static StatValue<T> Get(const std::string& statKey) {
        return Stats().At(statKey)->template Get<T>();
    }
    template <class T>
    static void Set(const std::string& statKey, StatValue<T> value) {
        Stats().At(statKey)->template Set<T>(std::move(value));
    }

    // Only three kinds have bounds here: int32 reads an IntStat, float a FloatStat, int64 a LongStat. Any
    // other T, or a stat of another kind, is an InvalidCastException.
    template <class T>
    static T GetMin(const std::string& statKey) {
        return Bound<T, false>(statKey);
    }
    template <class T>
    static T GetMax(const std::string& statKey) {
        return Bound<T, true>(statKey);
    }

    static const ZantraLog::ZanLog& Log();

  private:
    static StatDictionary& Stats();

    template <class Kind, bool Upper>
    static auto KindBound(const std::string& statKey) {
        const auto* kind = dynamic_cast<const Kind*>(Stats().At(statKey).get());
        if (!kind) throw InvalidCastException();
        return Upper ? kind->Max() : kind->Min();
    }

    template <class T, bool Upper>
    static T Bound(const std::string& statKey) {
        if constexpr (std::is_same_v<T, std::int32_t>)
            return KindBound<IntStat, Upper>(statKey);
        else if constexpr (std::is_same_v<T, float>)
            return KindBound<FloatStat, Upper>(statKey);
        else if constexpr (std::is_same_v<T, std::int64_t>)
            return KindBound<LongStat, Upper>(statKey);
        else
            throw InvalidCastException();
    }
};

}  // namespace ZantraGM::YolStats
