#pragma once

namespace Game::Scripts::Helpers {

// When the player last touched the screen, in the engine's game time (scaled seconds since start).
class LastInputTimeHelper {
  public:
    float CurrentTime() const;
    float LastInputTime() const { return _lastInputTime; }
    float TimePassedFromLastInput() const { return CurrentTime() - _lastInputTime; }
    float TimePassedFromLastUIInput() const { return CurrentTime() - _lastUIInputTime; }

    void RecordInput() { _lastInputTime = CurrentTime(); }
    void RecordTapInput() { _lastTapTime = CurrentTime(); }
    void RecordUIInput() { _lastUIInputTime = CurrentTime(); }
    // A move is an input too.
    void RecordMove() { _lastInputTime = _lastInputMoveTime = CurrentTime(); }

    float LastTapTime() const { return _lastTapTime; }
    float LastUIInputTime() const { return _lastUIInputTime; }
    float LastInputMoveTime() const { return _lastInputMoveTime; }

  private:
    float _lastInputTime = 0.0f;
    float _lastTapTime = 0.0f;
    float _lastUIInputTime = 0.0f;
    float _lastInputMoveTime = 0.0f;
};

}  // namespace Game::Scripts::Helpers
