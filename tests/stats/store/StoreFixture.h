/*
 * Gives the stat store's tests a sample table with its registered defaults and a fixture that can
 * imitate the application ending and starting again. EveryKind builds the table, Init hands a
 * table to PlayerStats, and StoreTest points the preferences at a file named after the running
 * test. Values outlive Restart because it saves first and then opens the same path, while SetUp
 * and TearDown remove the file so that each test begins without one.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "foundation/collections/ObservableDict.h"
#include "foundation/collections/ObservableList.h"
#include "foundation/numbers/ScientificFloat.h"
#include "stats/kinds/BoolStat.h"
#include "stats/kinds/ByteStat.h"
#include "stats/kinds/DateStat.h"
#include "stats/kinds/DoubleStat.h"
#include "stats/kinds/FloatStat.h"
#include "stats/kinds/IntStat.h"
#include "stats/kinds/LongStat.h"
#include "stats/kinds/ShortStat.h"
#include "stats/kinds/UIntStat.h"
#include "stats/kinds/ULongStat.h"
#include "stats/kinds/UShortStat.h"
#include "stats/store/PlayerStats.h"
#include "stats/store/StatDictionary.h"
#include "stats/text/DictStat.h"
#include "stats/text/ListStat.h"
#include "stats/text/ObjectStat.h"
#include "stats/text/StringStat.h"
#include "tests/support/EngineFixture.h"

namespace storetest {

using namespace ZantraGM::YolStats;
using Tamvira::FloatingPoint::ScientificFloat;
using IntList = ZantraUtils::ObservableList<std::int32_t>;
using FloatList = ZantraUtils::ObservableList<float>;
using Dict = ZantraUtils::ObservableDict<std::string, std::int32_t>;
using CoinStat = ObjectStat<ScientificFloat>;

// A fixed moment, so that the date stat's default is the same number of ticks in every run.
inline const engine::DateTime kLaunch{2020, 1, 2, 3, 4, 5};

// One stat of every kind the store keeps, with its registered default.
inline std::shared_ptr<StatDictionary> EveryKind() {
    // Numeric stats take minimum, maximum and default in that order, so "Int" runs from 0 to 100
    // and starts at 5. Each call makes new stat objects, so a value changed through one table does
    // not show in another.
    return std::make_shared<StatDictionary>(StatDictionary{
        {"Int", std::make_shared<IntStat>(0, 100, 5)},
        {"Float", std::make_shared<FloatStat>(-1.0f, 10.0f, 1.5f)},
        {"String", std::make_shared<StringStat>("a")},
        {"Bool", std::make_shared<BoolStat>(false)},
        {"Long", std::make_shared<LongStat>(std::numeric_limits<std::int64_t>::min(),
                                            std::numeric_limits<std::int64_t>::max(), 7)},
        {"Date", std::make_shared<DateStat>(kLaunch.Ticks())},
        {"Byte", std::make_shared<ByteStat>(0, 255, 3)},
        {"Double", std::make_shared<DoubleStat>(-1e300, 1e300, 2.5)},
        {"Short", std::make_shared<ShortStat>(-32768, 32767, -3)},
        {"UShort", std::make_shared<UShortStat>(0, 65535, 4)},
        {"UInt", std::make_shared<UIntStat>(0u, std::numeric_limits<std::uint32_t>::max(), 6u)},
        {"IntList", std::make_shared<ListStat<std::int32_t>>("")},
        {"FloatList", std::make_shared<ListStat<float>>("[1.5]")},
        {"Dict", std::make_shared<DictStat<std::string, std::int32_t>>("")},
        {"Coins", std::make_shared<CoinStat>("", false)},
    });
}

// A fresh process over a preference file of the test's own; Restart ends the process as the application
// does (saving the store on the way out) and starts a new one over the same file.
class StoreTest : public testsupport::EngineTest {
  protected:
    // The base class resets the process state first, and only then is the preference file chosen.
    // Parameterized tests have slashes in their names, which would read as directories in a path,
    // so "Kinds/StoreTest" becomes "Kinds_StoreTest".
    void SetUp() override {
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps other checkouts' runs of the same test off this file.
        path_ = (std::filesystem::path(::testing::TempDir()) /
                 (name + "-" + std::to_string(::getpid()) + ".prefs.sqlite"))
                    .string();
        RemoveFiles();
        engine::Prefs::UseFile(path_);
        // Without a store backed by a file, the tests that restart would prove nothing, so the
        // test stops here.
        ASSERT_TRUE(engine::Prefs::Store().IsPersistent());
    }

    // The process state is reset before the files go, so they are not deleted under a store still
    // in use.
    void TearDown() override {
        EngineTest::TearDown();
        RemoveFiles();
    }

    // Saving has to come before the reset, and the log capture and the file have to be set again
    // after it, as SetUp did. The files are deliberately not removed here, since they carry the
    // values across.
    void Restart() {
        engine::Prefs::Save();
        engine::Engine::ResetProcessState();
        engine::Log::SetCapture(true);
        engine::Prefs::UseFile(path_);
    }

    const std::string& Path() const { return path_; }

    static void Init(std::shared_ptr<StatDictionary> table) {
        PlayerStats::Initialize(std::move(table), {}, true);
    }

  private:
    // SQLite may keep a rollback journal, a write-ahead log and a shared memory file beside the
    // database; a leftover one could affect the next database of that name. Removing a file that
    // does not exist is no error.
    void RemoveFiles() {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(path_ + suffix);
    }

    std::string path_;
};

}  // namespace storetest
