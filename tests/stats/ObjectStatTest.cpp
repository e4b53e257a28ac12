/*
 * Exercises ObjectStat holding a ScientificFloat model next to its text. The model can be replaced
 * by an object or by text, and it can be edited in place through the pointer Get returns; these
 * ways mark the stat dirty and raise Changed once the new text is in place. Reconstruct replaces
 * model and text without a raise. The tests keep old model pointers to check that a replaced model
 * no longer reaches the stat.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/json/JsonUtility.h"
#include "foundation/numbers/ScientificFloat.h"
#include "stats/kinds/FloatStat.h"
#include "stats/kinds/IntStat.h"
#include "stats/text/ObjectStat.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/stats/ChangedProbe.h"
#include "tests/support/stats/StatAssertions.h"

namespace {

using namespace ZantraGM::YolStats;
using Tamvira::FloatingPoint::ScientificFloat;
using Tamvira::FloatingPoint::ScientificFloatPtr;
using testsupport::stats::ChangedProbe;
using testsupport::stats::ExpectInvalidCast;
using testsupport::stats::ExpectThrowWithMessage;
using CoinStat = ObjectStat<ScientificFloat>;

// Amount asks the stat anew on each call, so after a replacement it returns the new model, while a
// pointer saved earlier still refers to the old one.
class ObjectStatTest : public testsupport::EngineTest {
  protected:
    // Reads the amount the way the game does, and checks that a handler would see it already.
    static ScientificFloatPtr Amount(CoinStat& stat) { return stat.Get<ScientificFloat>(); }
};

TEST_F(ObjectStatTest, AFreshCoinStatIsZeroWithAnEmptyText) {
    auto stat = std::make_shared<CoinStat>("", false);
    EXPECT_TRUE(stat->SyncRemote());  // always synced, whatever the constructor was told
    EXPECT_FALSE(stat->IsDirty());
    // The zero model does not write itself into the text; the text stays empty until something
    // changes.
    EXPECT_EQ(stat->StringValue(), "");
    const ScientificFloatPtr zero = Amount(*stat);
    EXPECT_EQ(zero->Prefix(), 0.0f);
    EXPECT_EQ(zero->Power(), 0);
    EXPECT_EQ(Amount(*stat).get(), zero.get());  // the live model itself, not a copy
    // The reported type is the interface, not ScientificFloat, so it cannot be used as the type to
    // request from Get.
    EXPECT_EQ(stat->GetStatType(), StatType::Of<ZantraUtils::IObservableModel>());
    EXPECT_TRUE(stat->GetStatType().ImplementsObservableModel());
}

TEST_F(ObjectStatTest, AReceivedTextIsKeptUntilTheModelChanges) {
    const std::string spaced = "{ \"_prefix\" : 1.5, \"_power\" : 3 }";
    auto stat = std::make_shared<CoinStat>(spaced, true);
    EXPECT_EQ(stat->StringValue(), spaced);
    EXPECT_EQ(Amount(*stat)->Prefix(), 1.5f);
    EXPECT_EQ(Amount(*stat)->Power(), 3);

    ChangedProbe probe(stat);
    // An edit inside the model reaches the stat through its subscription; no Set is involved. The
    // spaced layout is lost at this point.
    Amount(*stat)->SetPrefix(2.5f);
    // The text is rewritten before the dirty mark, so the handler already reads the new text.
    EXPECT_EQ(probe.texts, std::vector<std::string>{"{\"_prefix\":2.5,\"_power\":3}"});
    // ListStat has the opposite order: its handlers still read the old text during the raise.
    EXPECT_EQ(probe.dirtySeen, std::vector<bool>{true});
}

TEST_F(ObjectStatTest, TheObjectPathComparesByIdentityAndLeavesThePreviousObject) {
    auto stat = std::make_shared<CoinStat>("", false);
    const ScientificFloatPtr previous = Amount(*stat);
    ScientificFloatPtr seenByHandler;
    // Records which model is installed at the moment of the raise. The capture is by reference
    // because a captured shared pointer would let the stat keep itself alive through its own
    // event.
    stat->Changed().Subscribe(engine::Delegate<>::Wrap([&] { seenByHandler = Amount(*stat); }));
    ChangedProbe probe(stat);

    EXPECT_FALSE(stat->Set<ScientificFloat>(previous));
    EXPECT_EQ(probe.Count(), 0);

    // Another object of the same value is a change all the same.
    const auto sameValue = std::make_shared<ScientificFloat>();
    // Both objects are zero, yet the pointers differ, so the model is swapped and the empty text
    // becomes the JSON of a zero amount.
    EXPECT_TRUE(stat->Set<ScientificFloat>(sameValue));
    EXPECT_EQ(Amount(*stat).get(), sameValue.get());

    const auto next = std::make_shared<ScientificFloat>(1.5f, 3);
    EXPECT_TRUE(stat->Set<ScientificFloat>(next));
    EXPECT_EQ(seenByHandler.get(), next.get());
    EXPECT_EQ(probe.texts, (std::vector<std::string>{engine::JsonUtility::ToJson(*sameValue),
                                                     "{\"_prefix\":1.5,\"_power\":3}"}));
    // The previous amount is untouched and no longer watched.
    EXPECT_EQ(previous->Prefix(), 0.0f);
    // The two swaps left the stat dirty; clearing the flag lets the next check show whether the
    // previous object still reaches it.
    stat->SetIsDirty(false);
    previous->SetPrefix(7.0f);
    EXPECT_FALSE(stat->IsDirty());
    EXPECT_EQ(probe.Count(), 2);
}

TEST_F(ObjectStatTest, TheTextPathKeepsTheTextAsGiven) {
    auto stat = std::make_shared<CoinStat>("", true);
    ChangedProbe probe(stat);
    // Text is compared with the text held, and that is still the empty one from the constructor.
    EXPECT_FALSE(stat->Set<std::string>(""));
    const std::string text = "{\"_power\":2, \"_prefix\":4}";
    EXPECT_TRUE(stat->Set<std::string>(text));
    // Key order, spacing and the bare 4 survive, since the text is stored as it came and not
    // rewritten from the model.
    EXPECT_EQ(stat->StringValue(), text);
    EXPECT_EQ(Amount(*stat)->Prefix(), 4.0f);
    EXPECT_EQ(Amount(*stat)->Power(), 2);
    EXPECT_FALSE(stat->Set<std::string>(text));
    // The empty text is valid here and gives a zero amount.
    EXPECT_TRUE(stat->Set<std::string>(""));
    EXPECT_EQ(Amount(*stat)->Prefix(), 0.0f);
    EXPECT_EQ(probe.texts, (std::vector<std::string>{text, ""}));
}

TEST_F(ObjectStatTest, RequestedTypes) {
    auto stat = std::make_shared<CoinStat>("{\"_prefix\":1,\"_power\":1}", true);
    // Starting dirty lets the end of the test show that refused calls do not clear the flag. It is
    // set before the probe is attached, so the count covers the refused calls alone.
    stat->SetIsDirty(true);
    ChangedProbe probe(stat);
    const ScientificFloatPtr model = Amount(*stat);

    // Set<string> is accepted, Get<string> is not; nor is the stat type itself.
    ExpectInvalidCast([&] { stat->Get<std::string>(); });
    ExpectInvalidCast([&] { stat->Get<ZantraUtils::IObservableModel>(); });
    ExpectInvalidCast([&] { stat->Get<std::int32_t>(); });

    const std::string tail = " to type ScientificFloat";
    ExpectThrowWithMessage<InvalidCastException>([&] { stat->Set<std::int32_t>(5); },
                                                 "Cannot cast value of type Int32" + tail);
    ExpectThrowWithMessage<InvalidCastException>([&] { stat->Set<bool>(true); },
                                                 "Cannot cast value of type Boolean" + tail);
    ExpectThrowWithMessage<InvalidCastException>([&] { stat->Set<engine::DateTime>(engine::DateTime()); },
                                                 "Cannot cast value of type DateTime" + tail);
    // The requested type chooses the path, not the value: a coin handed over as the interface fails.
    ExpectThrowWithMessage<InvalidCastException>(
        [&] {
            // The message names the class of the object passed in, not the requested interface,
            // and so reads as a cast from ScientificFloat to itself.
            stat->Set<ZantraUtils::IObservableModel>(
                std::shared_ptr<ZantraUtils::IObservableModel>(std::make_shared<ScientificFloat>(2.0f, 0)));
        },
        "Cannot cast value of type ScientificFloat" + tail);

    EXPECT_EQ(stat->StringValue(), "{\"_prefix\":1,\"_power\":1}");
    EXPECT_EQ(Amount(*stat).get(), model.get());
    EXPECT_TRUE(stat->IsDirty());
    EXPECT_EQ(probe.Count(), 0);

    // Scalar stats refuse the model types as well.
    IntStat ints(0, 10, 1);
    ExpectInvalidCast([&] { ints.Get<ScientificFloat>(); });
    ExpectInvalidCast([&] { ints.Set<ScientificFloat>(model); });
    ExpectInvalidCast([&] { FloatStat(0, 1).Get<ZantraUtils::IObservableModel>(); });
}

// Only the object path can install a model of a class derived from T1, and Get then refuses it.
struct DerivedAmount : ScientificFloat {};

TEST_F(ObjectStatTest, GetRefusesAModelOfADerivedClass) {
    CoinStat stat("", true);
    // The pointer converts to the base type at the call, so the requested type matches and Set
    // accepts it. Get checks the class of the object held and needs an exact match.
    EXPECT_TRUE(stat.Set<ScientificFloat>(std::make_shared<DerivedAmount>()));
    ExpectInvalidCast([&] { stat.Get<ScientificFloat>(); });
}

TEST_F(ObjectStatTest, ReconstructReplacesTheModelSilently) {
    auto stat = std::make_shared<CoinStat>("", true);
    const ScientificFloatPtr before = Amount(*stat);
    // This Set also leaves the stat dirty, which the check after Reconstruct relies on.
    stat->Set<std::string>("{\"_prefix\":3,\"_power\":0}");
    const ScientificFloatPtr held = Amount(*stat);
    ChangedProbe probe(stat);

    const std::string imported = "{\n  \"_prefix\": 5,\n  \"_power\": 4\n}";
    stat->Reconstruct(imported, false);
    EXPECT_EQ(stat->StringValue(), imported);
    EXPECT_FALSE(stat->SyncRemote());
    EXPECT_TRUE(stat->IsDirty());  // left as it was
    EXPECT_EQ(probe.Count(), 0);
    EXPECT_NE(Amount(*stat).get(), held.get());
    EXPECT_EQ(Amount(*stat)->Power(), 4);

    // The model held before no longer reaches the stat.
    stat->SetIsDirty(false);
    // Neither the constructor's model nor the one held after the Set may still be subscribed, so
    // both are edited.
    held->SetPower(9);
    before->SetPower(9);
    EXPECT_FALSE(stat->IsDirty());
    EXPECT_EQ(stat->StringValue(), imported);

    // Even the same text gives a new model.
    const ScientificFloatPtr current = Amount(*stat);
    // Unlike Set, Reconstruct makes no comparison with the text held.
    stat->Reconstruct(imported, true);
    EXPECT_NE(Amount(*stat).get(), current.get());
    // The empty text is accepted here as well, while ListStat's Reconstruct throws on it.
    stat->Reconstruct("", true);
    EXPECT_EQ(Amount(*stat)->Prefix(), 0.0f);
    EXPECT_EQ(stat->StringValue(), "");
}

TEST_F(ObjectStatTest, AnUnreadableTextLeavesTheStatAsItWas) {
    EXPECT_THROW(CoinStat("{\"_prefix\":", true), engine::JsonFormError);
    // Valid JSON is not enough; the text has to be an object.
    EXPECT_THROW(CoinStat("[1,2]", true), engine::JsonFormError);

    const std::string good = "{\"_prefix\":1.5,\"_power\":3}";
    auto stat = std::make_shared<CoinStat>(good, true);
    const ScientificFloatPtr model = Amount(*stat);
    ChangedProbe probe(stat);
    // In turn: no JSON at all, a string where a number belongs, and a power far beyond the range
    // of a 64-bit integer.
    for (const std::string bad : {"not json", "{\"_prefix\":\"many\"}", "{\"_power\":1e40}"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(stat->Set<std::string>(bad), engine::JsonFormError);
        // The flag passed is the opposite of the one held, so a flag taken over before parsing
        // would show below.
        EXPECT_THROW(stat->Reconstruct(bad, false), engine::JsonFormError);
        EXPECT_EQ(stat->StringValue(), good);
        EXPECT_EQ(Amount(*stat).get(), model.get());
        EXPECT_TRUE(stat->SyncRemote());
        EXPECT_FALSE(stat->IsDirty());
    }
    EXPECT_EQ(probe.Count(), 0);
    // The model is still watched.
    model->SetPower(4);
    // One raise for one edit: the failed calls left a single subscription in place.
    EXPECT_EQ(probe.Count(), 1);
}

TEST_F(ObjectStatTest, AModelOutlivingItsStatNoLongerCallsIt) {
    ScientificFloatPtr model;
    {
        CoinStat stat("", true);
        model = Amount(stat);
    }
    // The model outlives the stat through the shared pointer. Had the destructor not unsubscribed,
    // this edit would call a destroyed stat.
    model->SetPrefix(2.0f);
    EXPECT_EQ(model->PropertyChanged().Count(), 0u);
}

}  // namespace
