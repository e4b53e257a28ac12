#pragma once

namespace ZantraGM {

// A monotonic stopwatch on the engine's real-time clock (so tests drive it with the manual clock). It is
// made stopped at zero; a stop keeps the elapsed time until the next reset or restart.
class Stopwatch {
  public:
    void Start();
    void Stop();
    void Reset();
    // Resets to zero and starts.
    void Restart();

    bool IsRunning() const { return running_; }
    double ElapsedSeconds() const;

    // Elapsed seconds as the backend counts them: taken as a single-precision number and rounded to the
    // nearest whole second, halves to the even neighbour. Saturates instead of overflowing.
    static int RoundedSeconds(double seconds);

  private:
    bool running_ = false;
    double startedAt_ = 0.0;
    double accumulated_ = 0.0;
};

}  // namespace ZantraGM
