#pragma once

#include <memory>

#include <tuple>

#include "engine/core/Event.h"
#include "engine/json/JsonUtility.h"
#include "foundation/collections/IObservableModel.h"

namespace collectionstest {

// A minimal observable model with one stored field.
class Model : public ZantraUtils::IObservableModel {
  public:
    int Value = 0;
    static auto JsonFields() { return std::make_tuple(engine::Field("Value", &Model::Value)); }

    engine::Event<>& PropertyChanged() override { return changed_; }
    void Touch() { changed_.Raise(); }
    std::size_t Listeners() const { return changed_.Count(); }

  private:
    engine::Event<> changed_;
};

// Counts raises of an argument-less event.
struct Counter {
    int Count = 0;
    void Hit() { ++Count; }
};

}  // namespace collectionstest
