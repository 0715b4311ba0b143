#include "desktop/DesktopApp.h"

#include "desktop/AudioDevice.h"
#include "desktop/InputSource.h"
#include "desktop/Renderer.h"
#include "engine/Audio.h"
#include "engine/FrameStage.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <SDL.h>
#include <algorithm>

namespace desktop {
namespace {

constexpr float longestFrameSeconds = 0.1f;
constexpr int fallbackFrameRate = 60;

int frameRateOf(engine::World& world) {
    int rate = world.time().targetFrameRate();
    return rate > 0 ? rate : fallbackFrameRate;
}

} // namespace

struct DesktopApp::Impl {
    // Draws the world into the window in the frame's render slot.
    class WindowRender final : public engine::FrameStage {
    public:
        explicit WindowRender(Impl& app) : app_(app) {}
        engine::StageSlot slot() const override { return engine::StageSlot::Render; }
        void run(engine::World& world) override { app_.renderer->render(world, app_.drawableSize()); }

    private:
        Impl& app_;
    };

    engine::World& world;
    DesktopOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AudioDevice> audio;
    InputSource input;
    WindowRender* render = nullptr;

    Impl(engine::World& w, DesktopOptions o) : world(w), options(std::move(o)) {}
    ~Impl();
    bool open();
    bool pollEvents();
    void onWindowEvent(const SDL_WindowEvent& event);
    void onPointerEvent(const SDL_Event& event);
    void runFrame(float seconds);
    void honourScreenSaver();
    void waitForFrameEnd(Uint64 frameStart);
    bool saveScreenshot();
    glm::ivec2 drawableSize() const;
    glm::vec2 fromWindow(int x, int y) const;
};

DesktopApp::Impl::~Impl() {
    if (render)
        world.removeStage(*render);
    renderer.reset(); // its GL objects go while the context lives
    audio.reset();
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
    SDL_Quit();
}

bool DesktopApp::Impl::open() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // fingers arrive once, as fingers
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::fault(std::string("cannot open the game window (is there a display?): ") + SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        engine::Log::fault(std::string("cannot open the game window: ") + SDL_GetError());
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        engine::Log::fault(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(0); // the loop paces itself to the world's target frame rate
    renderer = std::make_unique<Renderer>();
    audio = std::make_unique<AudioDevice>();
    render = &world.addStage<WindowRender>(*this);
    return true;
}

bool DesktopApp::Impl::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            return false;
        if (event.type == SDL_WINDOWEVENT)
            onWindowEvent(event.window);
        else
            onPointerEvent(event);
    }
    return true;
}

void DesktopApp::Impl::onWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        input.cancelAll();
        world.setPaused(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: world.setPaused(false); break;
    default: break;
    }
}

void DesktopApp::Impl::onPointerEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
            input.press(0, fromWindow(event.button.x, event.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            input.move(0, fromWindow(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
            input.release(0, fromWindow(event.button.x, event.button.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window from its top left.
        glm::vec2 size = drawableSize();
        glm::vec2 position(event.tfinger.x * size.x, (1.0f - event.tfinger.y) * size.y);
        int finger = static_cast<int>(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN)
            input.press(finger, position);
        else if (event.type == SDL_FINGERMOTION)
            input.move(finger, position);
        else
            input.release(finger, position);
        break;
    }
    default: break;
    }
}

void DesktopApp::Impl::runFrame(float seconds) {
    glm::ivec2 size = drawableSize();
    world.input().setScreenSize(size);
    world.input().setTouches(input.frameTouches());
    // Posts made since the last frame, including those of a scene built before the first one.
    audio->submit(world.audio());
    world.audio().drain();
    world.advanceFrame(seconds);
    honourScreenSaver();
}

void DesktopApp::Impl::honourScreenSaver() {
    bool allowed = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    if (world.screenNeverSleeps() && allowed)
        SDL_DisableScreenSaver();
    else if (!world.screenNeverSleeps() && !allowed)
        SDL_EnableScreenSaver();
}

void DesktopApp::Impl::waitForFrameEnd(Uint64 frameStart) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
    double remaining = 1.0 / frameRateOf(world) - elapsed;
    if (remaining > 0.0)
        SDL_Delay(static_cast<Uint32>(remaining * 1000.0));
}

// Draws the world as the last frame left it, and reads that back before it is shown.
bool DesktopApp::Impl::saveScreenshot() {
    glm::ivec2 size = drawableSize();
    renderer->render(world, size);
    return renderer->writeScreenshot(options.screenshotPath, size);
}

glm::ivec2 DesktopApp::Impl::drawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    return {std::max(width, 1), std::max(height, 1)};
}

// Window coordinates run from the top left in screen units; the input wants drawable pixels from the bottom left.
glm::vec2 DesktopApp::Impl::fromWindow(int x, int y) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    glm::vec2 scale = glm::vec2(drawableSize()) / glm::vec2(std::max(width, 1), std::max(height, 1));
    return {static_cast<float>(x) * scale.x, (static_cast<float>(height) - static_cast<float>(y)) * scale.y};
}

DesktopApp::DesktopApp(engine::World& world, DesktopOptions options)
    : impl_(std::make_unique<Impl>(world, std::move(options))) {}

DesktopApp::~DesktopApp() = default;

int DesktopApp::run() {
    if (!impl_->open())
        return 1;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 previousStart = 0;
    for (long frame = 0; impl_->options.maxFrames < 0 || frame < impl_->options.maxFrames; ++frame) {
        Uint64 start = SDL_GetPerformanceCounter();
        if (!impl_->pollEvents())
            break;
        float seconds = frame == 0 ? 1.0f / static_cast<float>(frameRateOf(impl_->world))
                                   : static_cast<float>(static_cast<double>(start - previousStart) / frequency);
        previousStart = start;
        impl_->runFrame(std::min(seconds, longestFrameSeconds));
        SDL_GL_SwapWindow(impl_->window);
        impl_->waitForFrameEnd(start);
    }
    bool saved = impl_->options.screenshotPath.empty() || impl_->saveScreenshot();
    impl_->world.quit();
    return saved ? 0 : 1;
}

} // namespace desktop
