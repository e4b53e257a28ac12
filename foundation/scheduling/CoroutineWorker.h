#pragma once

#include <string>
#include <vector>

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
    const std::vector<std::string>& ActiveCoroutines() const { return activeCoroutines_; }

    void Awake() override;

private:
    void OnCoroutineStarted(ZanCoroutine& record);
    void OnCoroutineFinished(ZanCoroutine& record, bool isStopped);

    std::vector<std::string> activeCoroutines_;
};

}  // namespace ZantraCoroutine
