/*
 * Checks that the observable list raises Changed once for each successful change, forwards changes
 * from inside its models, and gives up its subscriptions when elements leave. Counters hold
 * running totals across a test, while the listener count on a Model shows what the list still
 * watches. Copying, moving, loading from JSON and destruction each rearrange subscriptions without
 * raising Changed. The JSON tests pin the single "_list" array that holds the elements.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonUtility.h"
#include "foundation/collections/ObservableList.h"
#include "tests/foundation/collections/CollectionsFixture.h"

using collectionstest::Counter;
using collectionstest::Model;
using ZantraUtils::ObservableList;

namespace {

using ModelList = ObservableList<std::shared_ptr<Model>>;

// The list keeps the address of changed, so an instance must stay where it was built: a copy or
// move would not redirect that pointer. Members are destroyed in reverse order, changed before
// list, which relies on the list raising nothing while it is destroyed.
struct Watched {
    ModelList list;
    Counter changed;
    Watched() { list.Changed().Subscribe(&changed, &Counter::Hit); }
};

TEST(ObservableListTest, EveryMutationRaisesChangedOnce) {
    ObservableList<int> list;
    Counter c;
    list.Changed().Subscribe(&c, &Counter::Hit);
    list.Add(5);
    EXPECT_EQ(c.Count, 1);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_FALSE(list.Remove(7));
    EXPECT_EQ(c.Count, 1);
    list.Add(7);
    list.Add(5);
    EXPECT_TRUE(list.Remove(5));  // the first 5
    // The content was 5, 7, 5; without its first 5 it is 7, 5.
    EXPECT_EQ(list[0], 7);
    EXPECT_EQ(list[1], 5);
    list.Set(1, 9);
    EXPECT_EQ(list[1], 9);
    EXPECT_EQ(c.Count, 5);
    list.Clear();
    list.Clear();  // also when empty
    EXPECT_EQ(c.Count, 7);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_FALSE(list.IsReadOnly());
}

TEST(ObservableListTest, ErrorsLeaveTheContentAsItWas) {
    ObservableList<std::string> list;
    list.Add("a");
    EXPECT_THROW(list[1], std::out_of_range);
    EXPECT_THROW(list[-1], std::out_of_range);
    EXPECT_THROW(list.Set(1, "b"), std::out_of_range);
    std::vector<std::string> target(1);
    // The target has one place: index 1 leaves no room for the single element, index 0 fits it
    // exactly.
    EXPECT_THROW(list.CopyTo(target, 1), std::out_of_range);
    list.CopyTo(target, 0);
    EXPECT_EQ(target[0], "a");
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_TRUE(list.Contains("a"));

    list.Add("b");
    EXPECT_THROW(
        for (const auto& s
             : list) {
            if (s == "a") list.Add("c");
        },
        std::logic_error);
}

TEST(ObservableListTest, ModelElementsForwardTheirChangesPerOccurrence) {
    Watched w;
    auto m = std::make_shared<Model>();
    w.list.Add(m);  // raises, then subscribes
    w.list.Add(m);
    EXPECT_EQ(w.changed.Count, 2);
    // m stands in the list twice with one subscription per place, so a single touch raises twice:
    // 2 becomes 4.
    m->Touch();
    EXPECT_EQ(w.changed.Count, 4);
    EXPECT_TRUE(w.list.Remove(m));  // raises, then unsubscribes one occurrence
    EXPECT_EQ(w.changed.Count, 5);
    m->Touch();
    EXPECT_EQ(w.changed.Count, 6);
    // One raise for the whole Clear, although a subscription is dropped with it.
    w.list.Clear();
    EXPECT_EQ(w.changed.Count, 7);
    EXPECT_EQ(m->Listeners(), 0u);
    m->Touch();
    EXPECT_EQ(w.changed.Count, 7);
}

TEST(ObservableListTest, ModelsAreComparedByIdentity) {
    ModelList list;
    auto a = std::make_shared<Model>();
    list.Add(a);
    // The fresh model has the same Value 0 as a, so a comparison by content would wrongly find it.
    EXPECT_FALSE(list.Contains(std::make_shared<Model>()));
    EXPECT_FALSE(list.Remove(std::make_shared<Model>()));
    EXPECT_TRUE(list.Contains(a));
}

TEST(ObservableListTest, SettingThroughTheIndexerMovesTheWatchToTheNewElement) {
    Watched w;
    auto oldModel = std::make_shared<Model>(), newModel = std::make_shared<Model>();
    w.list.Add(oldModel);
    w.list.Set(0, newModel);
    EXPECT_EQ(w.changed.Count, 2);
    newModel->Touch();  // a change inside the new element is reported
    EXPECT_EQ(w.changed.Count, 3);
    oldModel->Touch();  // the replaced one is no longer watched
    EXPECT_EQ(w.changed.Count, 3);
    EXPECT_EQ(oldModel->Listeners(), 0u);
}

TEST(ObservableListTest, CopiesWatchTheirModelsWithoutRaising) {
    Watched w;
    auto m = std::make_shared<Model>();
    w.list.Add(m);
    ModelList copy(w.list);
    Counter copyChanged;
    copy.Changed().Subscribe(&copyChanged, &Counter::Hit);
    EXPECT_EQ(copy.Count(), 1u);
    EXPECT_EQ(w.changed.Count, 1);
    m->Touch();
    EXPECT_EQ(copyChanged.Count, 1);
    // Had the copy taken over the subscribers of the original, w would have been told twice and
    // stand at 3.
    EXPECT_EQ(w.changed.Count, 2);

    ModelList moved(std::move(copy));
    moved.Changed().Subscribe(&copyChanged, &Counter::Hit);
    EXPECT_EQ(copy.Count(), 0u);
    // copyChanged is subscribed to both lists. One more raise, from 1 to 2, means that only one of
    // them still reacts to m.
    m->Touch();
    EXPECT_EQ(copyChanged.Count, 2);  // the moved-to list forwards; the emptied one does not
}

TEST(ObservableListTest, DestructionLetsGoOfModelsAndRaisesNothing) {
    auto m = std::make_shared<Model>();
    Counter c;
    {
        // The list lives in an inner scope so that m and c outlast it and can be examined after
        // its destructor ran.
        ModelList list;
        list.Add(m);
        list.Add(m);
        list.Changed().Subscribe(&c, &Counter::Hit);
    }
    EXPECT_EQ(c.Count, 0);
    EXPECT_EQ(m->Listeners(), 0u);
    m->Touch();  // would reach freed memory if the list had kept its subscriptions
}

TEST(ObservableListTest, JsonFormHoldsTheElementsInOrder) {
    ObservableList<int> ints;
    for (int v : {3, 0, 12}) ints.Add(v);
    EXPECT_EQ(engine::JsonUtility::ToJson(ints), R"({"_list":[3,0,12]})");
    EXPECT_EQ(engine::JsonUtility::ToJson(*engine::JsonUtility::FromJsonShared<ObservableList<int>>("{}")),
              R"({"_list":[]})");

    ObservableList<float> floats;
    floats.Add(0.1f);
    floats.Add(-2.5f);
    auto back =
        engine::JsonUtility::FromJsonShared<ObservableList<float>>(engine::JsonUtility::ToJson(floats));
    ASSERT_EQ(back->Count(), 2u);
    // Exact comparison is intended: the text form must bring back the same float, not a near one.
    EXPECT_EQ((*back)[0], 0.1f);
    EXPECT_EQ((*back)[1], -2.5f);
    EXPECT_THROW(engine::JsonUtility::FromJsonShared<ObservableList<int>>(R"({"_list":[1,"a"]})"),
                 engine::JsonFormError);
}

TEST(ObservableListTest, ReadingIntoAListRaisesNothingAndLetsGoOfTheOldModels) {
    Watched w;
    auto m = std::make_shared<Model>();
    w.list.Add(m);
    engine::JsonUtility::FromJsonOverwrite(R"({"_list":[]})", w.list);
    EXPECT_EQ(w.list.Count(), 0u);
    // The 1 stems from the Add above; the load emptied the list without adding to it.
    EXPECT_EQ(w.changed.Count, 1);
    EXPECT_EQ(m->Listeners(), 0u);
}

}  // namespace
