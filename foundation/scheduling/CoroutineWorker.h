#pragma once

#include <deque>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"

namespace ZantraCoroutine {

class ZanCoroutine;

// The host of every scheduler routine: one component on the object "_CoroutineWorker", which is kept
// across scene loads so that a routine outlives the scene object that started it.
class CoroutineWorker : public engine::Behaviour {
  public:
    // The live host, made (with its object) when there is none.
    static CoroutineWorker& Instance();

    // Keys of the registered routines, for inspection only; no longer kept up to date after the
    // scheduler's Reset.
    const std::list<std::string>& ActiveCoroutines() const { return activeCoroutines_; }

    void Awake() override;

  private:
    void OnCoroutineStarted(ZanCoroutine& record);
    void OnCoroutineFinished(ZanCoroutine& record, bool isStopped);

    std::list<std::string> activeCoroutines_;
    // Where each key stands in the list, oldest first, so that removing its first occurrence is cheap
    // with thousands of routines registered.
    std::unordered_map<std::string, std::deque<std::list<std::string>::iterator>> positions_;
};

}  // namespace ZantraCoroutine
