#pragma once

namespace engine {

// Game time (scaled by the time scale) and real time (unscaled), advanced once a frame.
class Time {
public:
    /// Length of one physics step, in seconds of game time.
    static constexpr float physicsStep = 0.02f;

    /// Game seconds the current frame lasts.
    float deltaTime() const { return deltaTime_; }
    /// Real seconds the current frame lasts.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Game seconds since the world started.
    double time() const { return time_; }
    /// Real seconds since the world started.
    double unscaledTime() const { return unscaledTime_; }
    /// The number of frames begun so far.
    long frameCount() const { return frameCount_; }

    /// How fast game time runs against real time; 0 stops it.
    float timeScale() const { return timeScale_; }
    /// Sets how fast game time runs; negative values are taken as 0.
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    /// The frame rate the desktop loop aims for.
    int targetFrameRate() const { return targetFrameRate_; }
    /// Sets the frame rate the desktop loop aims for.
    void setTargetFrameRate(int rate) { targetFrameRate_ = rate; }

    /// Starts a frame that lasts `unscaledSeconds` of real time.
    void beginFrame(float unscaledSeconds) {
        unscaledDeltaTime_ = unscaledSeconds;
        deltaTime_ = unscaledSeconds * timeScale_;
        unscaledTime_ += unscaledSeconds;
        time_ += deltaTime_;
        ++frameCount_;
    }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    long frameCount_ = 0;
    float timeScale_ = 1.0f;
    int targetFrameRate_ = 60;
};

} // namespace engine
