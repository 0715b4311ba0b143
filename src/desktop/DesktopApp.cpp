/*
 * Runs the game in an SDL window: it opens the window, the GL context, the renderer and the sound,
 * then turns SDL events into touches, pauses and quits and steps the world once a frame. open must
 * succeed before frame is called, and finish comes last; run does all three and waits between
 * frames, while the single calls leave the loop to the caller. The world's render stage calls back
 * into draw, so a frame's picture is ready before captures and the swap. The pause policy holds
 * the pause state, which is copied to the world and the sound.
 */
#include "desktop/DesktopApp.h"

#include "desktop/AdCardPainter.h"
#include "desktop/AppIcon.h"
#include "desktop/AudioDevice.h"
#include "desktop/CaptionBand.h"
#include "desktop/FramePacer.h"
#include "desktop/FrameTimeOverlay.h"
#include "desktop/Letterbox.h"
#include "desktop/PausePolicy.h"
#include "desktop/PauseScreen.h"
#include "desktop/PointerRouter.h"
#include "desktop/Renderer.h"
#include "desktop/ReportScreen.h"
#include "desktop/SaveWarning.h"
#include "desktop/internal/PlatformLibraries.h"
#include "desktop/internal/SdlFunctions.h"
#include "engine/Audio.h"
#include "engine/FrameStage.h"
#include "engine/Host.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/input/TouchFeed.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/ServiceDirectory.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <charconv>

namespace desktop {
namespace {

// Caps the step given to the world: after a stall of 2 s the game moves on by 0.1 s.
constexpr float longestFrameSeconds = 0.1f;
// Also the upper limit for insets, since parseNumber checks every number against it.
constexpr int largestWindowSide = 16384;
const glm::ivec2 smallestWindow{90, 160};
constexpr int windowIconSide = 64;

// The counters are unsigned, so `to` must not lie before `from`, or the difference wraps to a huge
// value.
double secondsBetween(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// The whole text has to be one number from `least` to largestWindowSide. Empty text, "12a" and a
// number too big for int all give nothing.
std::optional<int> parseNumber(std::string_view text, int least) {
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < least ||
        number > largestWindowSide)
        return std::nullopt;
    return number;
}

std::optional<int> parseSide(std::string_view text) {
    return parseNumber(text, 1);
}

// OpenGL 3.3 core on the desktop; in the browser OpenGL ES 3.0, which is WebGL 2.
void requestGlContext() {
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
}

} // namespace

// Splits at the first x: "540x960" gives 540 by 960, while "5x6x7" fails because "6x7" is no
// number.
std::optional<glm::ivec2> DesktopOptions::parseSize(std::string_view text) {
    size_t cross = text.find('x');
    if (cross == std::string_view::npos)
        return std::nullopt;
    std::optional<int> width = parseSide(text.substr(0, cross)), height = parseSide(text.substr(cross + 1));
    if (!width || !height)
        return std::nullopt;
    return glm::ivec2(*width, *height);
}

std::optional<engine::ScreenInsets> DesktopOptions::parseInsets(std::string_view text) {
    std::array<float, 4> sides{};
    for (float& side : sides) {
        // Without a comma the rest of the text is the number, and `comma` equals its size.
        size_t comma = std::min(text.find(','), text.size());
        std::optional<int> inset = parseNumber(text.substr(0, comma), 0);
        // The first three numbers need a comma after them and the last must have none. "0,90,0,60"
        // passes; "0,90,0" fails at its third number and "0,90,0,60," at its fourth.
        if (!inset || (&side != &sides.back()) == (comma == text.size()))
            return std::nullopt;
        side = static_cast<float>(*inset);
        // The last number has no comma to skip, so the min keeps the cut within the text.
        text.remove_prefix(std::min(comma + 1, text.size()));
    }
    return engine::ScreenInsets{sides[0], sides[1], sides[2], sides[3]};
}

struct DesktopApp::Impl {
    // Draws the world into the window in the frame's render slot.
    class WindowRender final : public engine::FrameStage {
    public:
        explicit WindowRender(Impl& app) : app_(app) {}
        engine::StageSlot slot() const override { return engine::StageSlot::Render; }
        void run(engine::Host&) override { app_.draw(); }

    private:
        Impl& app_;
    };

    engine::Host& world;
    DesktopOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AudioDevice> audio;
    // Takes window units and pixels as equal until open measures the real window.
    Letterbox letterbox{options.size, options.size};
    // The size to return to when fullscreen ends; a run that starts in fullscreen falls back on
    // the requested size.
    glm::ivec2 windowedSize = options.size;
    PointerRouter pointers;
    PausePolicy pause;
    FramePacer pacer{false, 0};
    FrameTimeOverlay frameTimes;
    // Empty until the first swap, so the first frame has no swap time to record.
    std::optional<double> lastSwapSeconds;
    bool quitRequested = false;
    // Set late in open; while null, the destructor has no stage to take out of the world.
    WindowRender* render = nullptr;

    // picturing reads `options`, which is declared before `pause` and so is already filled in. A
    // picturing run does not ask for a pause on focus loss.
    Impl(engine::Host& w, DesktopOptions o)
        : world(w), options(std::move(o)), pause(options.pauseOnFocusLoss && !picturing()) {}
    ~Impl();
    // True when the run is there to make images; it then uses a fixed time step, no vsync and no
    // waiting.
    bool picturing() const { return !options.screenshotPath.empty() || options.captureDue; }
    bool open();
    void showIcon();
    void choosePacing();
    void refreshLetterbox();
    void pollEvents();
    void onWindowEvent(const SDL_WindowEvent& event);
    void onKey(const SDL_KeyboardEvent& key);
    void onPointerEvent(const SDL_Event& event);
    void pressed(int fingerId, glm::vec2 at, bool isMouse);
    bool pressServiceCard(glm::vec2 gamePoint);
    void applyPause();
    void toggleFullscreen();
    void runFrame(float seconds);
    void draw();
    void honourScreenSaver();
    bool saveScreenshot();
    bool frame();
    void pace(Uint64 frameStart);
    int finish();

    long frameNumber = 0; // of the frame running or last run, counted from 1
    long worldFrames = 0; // frames the world has run, which paused frames are not
    Uint64 previousStart = 0;
    // Set in open and cleared once the shot is tried, so finding it still set in finish means that
    // the frame never came.
    bool screenshotDue = false;
    bool screenshotFailed = false;
};

// open may have stopped at any step, so each part is checked before it is released. The stage goes
// first because it refers to this object, and the world would otherwise call draw on it later.
DesktopApp::Impl::~Impl() {
    if (render)
        world.removeStage(*render);
    renderer.reset(); // its GL objects go while the context lives
    // Closed here rather than with the members, which are destroyed only after SDL_Quit below.
    audio.reset();
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
    if (internal::PlatformLibraries::loaded())
        SDL_Quit();
}

// Logs the reason and returns false at the first failure; whatever was made by then is left to the
// destructor.
bool DesktopApp::Impl::open() {
    std::string error;
    if (!internal::PlatformLibraries::load(error)) {
        engine::Log::fault("cannot open the game window: " + error);
        return false;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // fingers arrive once, as fingers
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::fault(std::string("cannot open the game window (is there a display?): ") +
                           SDL_GetError());
        return false;
    }
    // The GL attributes must be set before the window and context are created, since they have no
    // effect on existing ones.
    requestGlContext();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8); // the outline highlight marks its surfaces there
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.size.x, options.size.y, flags);
    if (!window) {
        engine::Log::fault(std::string("cannot open the game window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window, smallestWindow.x, smallestWindow.y);
    showIcon();
    context = SDL_GL_CreateContext(window);
    if (!context) {
        engine::Log::fault(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        return false;
    }
    // The swap interval belongs to the current context, so this has to follow its creation.
    choosePacing();
    renderer = std::make_unique<Renderer>();
    // A missing sound device does not fail open; the object is still made and its calls do
    // nothing.
    audio = std::make_unique<AudioDevice>();
    refreshLetterbox();
    render = &world.addStage<WindowRender>(*this);
    screenshotDue = !options.screenshotPath.empty();
    world.physics().setDebugView(options.physicsDebug);
    return true;
}

void DesktopApp::Impl::showIcon() {
    // The surface borrows these pixels without copying them, so the vector must outlive it.
    std::vector<unsigned char> pixels = AppIcon::pixels(windowIconSide);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), windowIconSide, windowIconSide, 32,
                                                           windowIconSide * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon)
        return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Vsync where the driver has it; a picturing run draws as fast as it can.
void DesktopApp::Impl::choosePacing() {
    if (picturing()) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    // SDL returns 0 when it accepts the interval.
    bool vsync = SDL_GL_SetSwapInterval(1) == 0;
    SDL_DisplayMode mode{};
    // 0 tells the pacer that the refresh rate is unknown.
    int refreshRate = SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
    pacer = FramePacer(vsync, refreshRate);
    if (!vsync)
        engine::Log::info("no vsync; frames are capped at the target frame rate");
}

void DesktopApp::Impl::refreshLetterbox() {
    // The two sizes differ on a high-density display: a 540x960 window at double density has
    // 1080x1920 pixels. The pointers get the same letterbox as the picture, so touches land where
    // things are drawn.
    glm::ivec2 windowSize, drawableSize;
    SDL_GetWindowSize(window, &windowSize.x, &windowSize.y);
    SDL_GL_GetDrawableSize(window, &drawableSize.x, &drawableSize.y);
    letterbox = Letterbox(windowSize, drawableSize);
    pointers.setLetterbox(letterbox);
}

void DesktopApp::Impl::pollEvents() {
    SDL_Event event;
    // Empties the queue. Repeats of a held key fall through to onPointerEvent, which ignores them.
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            quitRequested = true;
        else if (event.type == SDL_WINDOWEVENT)
            onWindowEvent(event.window);
        else if (event.type == SDL_KEYDOWN && !event.key.repeat)
            onKey(event.key);
        else
            onPointerEvent(event);
        // Applied after each event and not once after the loop, so a pause and resume within one
        // batch still cancels the contacts held at that moment.
        applyPause();
    }
}

void DesktopApp::Impl::onWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        pause.focusLost();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        pause.focusGained();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        pause.minimised();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        pause.restored();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        refreshLetterbox();
        break;
    // Another display may have a different pixel density and refresh rate, so both the letterbox
    // and the pacing are worked out again.
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        refreshLetterbox();
        choosePacing();
        break;
    default:
        break;
    }
}

void DesktopApp::Impl::onKey(const SDL_KeyboardEvent& key) {
    // Enter alone resumes, and with Alt it toggles fullscreen. The Alt case is tested first, so
    // Alt+Enter never resumes as well.
    bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    // Once a scene has failed to load, Escape quits straight away; otherwise the pause policy
    // decides.
    if (key.keysym.sym == SDLK_ESCAPE)
        quitRequested = world.sceneLoadFailed() || pause.escape() == PausePolicy::EscapeOutcome::Quit;
    else if (key.keysym.sym == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT)))
        toggleFullscreen();
    else if (key.keysym.sym == SDLK_F3)
        frameTimes.toggle();
    else if (key.keysym.sym == SDLK_F5 && options.reload)
        options.reload();
    else if (enter || key.keysym.sym == SDLK_SPACE)
        pause.resumeByPlayer();
}

// Mouse positions come in window units and finger positions as fractions of the window from 0 to
// 1, which is why they take separate paths. Mouse events that SDL derives from touches are
// skipped, or one finger would count twice.
void DesktopApp::Impl::onPointerEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
            pressed(0, {event.button.x, event.button.y}, true);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            pointers.mouseMove({event.motion.x, event.motion.y});
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
            pointers.mouseUp({event.button.x, event.button.y});
        break;
    case SDL_FINGERDOWN:
        pressed(static_cast<int>(event.tfinger.fingerId), {event.tfinger.x, event.tfinger.y}, false);
        break;
    case SDL_FINGERMOTION:
        pointers.fingerMove(static_cast<int>(event.tfinger.fingerId), {event.tfinger.x, event.tfinger.y});
        break;
    case SDL_FINGERUP:
        pointers.fingerUp(static_cast<int>(event.tfinger.fingerId), {event.tfinger.x, event.tfinger.y});
        break;
    default:
        break;
    }
}

// A press while paused only resumes; the game never hears of it. Nor does it hear of a press on a
// card of the services (its moves and release then find no contact and go nowhere).
void DesktopApp::Impl::pressed(int fingerId, glm::vec2 at, bool isMouse) {
    // The pause is checked before the cards, so a press on a card during a pause resumes the game
    // and leaves the card alone.
    if (pause.paused())
        pause.resumeByPlayer();
    else if (pressServiceCard(isMouse ? letterbox.fromWindow(at) : letterbox.fromWindowFraction(at)))
        return;
    else if (isMouse)
        pointers.mouseDown(at);
    else
        pointers.fingerDown(fingerId, at);
}

// A card takes the touches that land on it; its close button closes it.
bool DesktopApp::Impl::pressServiceCard(glm::vec2 gamePoint) {
    if (!world.hasServices())
        return false;
    engine::services::ServiceOverlay& overlay = world.services().overlay();
    const glm::vec2 area(letterbox.gameArea().size);
    const glm::vec2 canvas = engine::UiRect::canvasFor(area);
    // Scales from the game area to the canvas: if the area is 540 wide and the canvas 1080, x 270
    // becomes 540.
    const glm::vec2 canvasPoint = gamePoint / area * canvas;
    const engine::UiRect::Rect safe = engine::UiRect::safeArea(area, world.input().safeInsets());
    // The button is tested before the card as a whole, because covers would take the press without
    // closing anything.
    if (const auto card = AdCardPainter::closeButtonAt(overlay, canvasPoint, canvas, safe)) {
        overlay.pressClose(*card);
        return true;
    }
    return AdCardPainter::covers(overlay, canvasPoint, canvas, safe);
}

void DesktopApp::Impl::applyPause() {
    bool paused = pause.paused();
    // Only a change goes further; otherwise every event during a pause would cancel the contacts
    // and set the world and the sound again.
    if (paused == world.paused())
        return;
    if (paused)
        pointers.cancelAll();
    world.setPaused(paused);
    audio->setPaused(paused);
}

void DesktopApp::Impl::toggleFullscreen() {
    // The desktop fullscreen mode includes this flag bit, so the test holds for it too.
    bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    // Saved before the switch, since the window takes the size of the desktop afterwards.
    if (!fullscreen)
        SDL_GetWindowSize(window, &windowedSize.x, &windowedSize.y);
    if (SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        engine::Log::warning(std::string("cannot toggle fullscreen: ") + SDL_GetError());
    else if (fullscreen) // not every window manager gives the old size back
        SDL_SetWindowSize(window, windowedSize.x, windowedSize.y);
    refreshLetterbox();
}

void DesktopApp::Impl::runFrame(float seconds) {
    // Set before the touches, as the touch feed below is given this size.
    world.input().setScreenSize(letterbox.gameArea().size);
    if (options.safeInsets)
        world.input().setSafeInsets(letterbox.insetsOf(options.safeInsets()));
    // Nothing is left to play once a scene could not be built; the screen says why.
    if (world.paused() || world.sceneLoadFailed()) {
        // The touches wait, so the game hears of contacts cancelled by the pause when it resumes.
        draw();
        // advanceFrame is skipped here, and with it the render stage, hence the direct draw. Sound
        // posts and worldFrames stay as they are until the world runs again.
        return;
    }
    const std::vector<engine::Touch>& live = pointers.frameTouches();
    glm::vec2 screen = world.input().screenSize();
    // The feed is asked by world frame, 0 for the first, so a pause uses up none of its frames.
    world.input().setTouches(options.touchFeed ? options.touchFeed->frameTouches(worldFrames, live, screen)
                                               : live);
    ++worldFrames;
    // Posts made since the last frame, including those of a scene built before the first one.
    audio->submit(world.audio());
    // Drained after the submit, so each post reaches the mixer once, and before advanceFrame, so
    // posts made in the coming frame are kept for the next submit.
    world.audio().drain();
    // The render stage runs in here and calls draw.
    world.advanceFrame(seconds);
    honourScreenSaver();
}

void DesktopApp::Impl::draw() {
    // Reached from the render stage in a running frame, and directly from runFrame when the world
    // is paused or its scene failed.
    renderer->render(world, letterbox);
    renderer->paintOverlay([this](OverlayMesh& mesh, const TextRenderer& text) {
        if (options.notices)
            if (const std::vector<std::string> notices = options.notices(); !notices.empty())
                ReportScreen::paint(mesh, text, ReportScreen::notice, notices);
        if (const auto failure = world.store().saveFailure())
            SaveWarning::paint(mesh, text, *failure);
        PauseScreen::paint(mesh, text, pause);
        if (world.sceneLoadFailed())
            ReportScreen::paint(mesh, text, ReportScreen::failure, world.sceneLoadFaults());
        frameTimes.paint(mesh, text);
    });
}

void DesktopApp::Impl::honourScreenSaver() {
    // Compared with SDL's current state, so SDL is called only when the world's wish differs from
    // it.
    bool allowed = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    if (world.screenNeverSleeps() && allowed)
        SDL_DisableScreenSaver();
    else if (!world.screenNeverSleeps() && !allowed)
        SDL_EnableScreenSaver();
}

// Reads back the frame just drawn, before it is shown.
bool DesktopApp::Impl::saveScreenshot() {
    // Uses the size in pixels, which can be larger than the window's own size.
    return renderer->writeScreenshot(options.screenshotPath, letterbox.drawableSize());
}

// One frame: events, the world's frame (or the pause screen), the screenshot when due, the swap
// and the between-frames work; false once the run is over.
bool DesktopApp::Impl::frame() {
    // A negative maxFrames means no limit. With maxFrames 3, frames 1 to 3 run and the fourth call
    // returns false.
    if ((options.maxFrames >= 0 && frameNumber >= options.maxFrames) ||
        (options.finished && options.finished()))
        return false;
    Uint64 start = SDL_GetPerformanceCounter();
    pollEvents();
    // A quit ends the run before the frame is counted or drawn.
    if (quitRequested)
        return false;
    ++frameNumber;
    float step = 1.0f / static_cast<float>(FramePacer::rateOrFallback(world.time().targetFrameRate()));
    // The first frame has no earlier start to measure from. A picturing run takes the fixed step
    // too, so its pictures do not depend on the speed of the machine; at a rate of 60 that is 1/60
    // s.
    float seconds =
        frameNumber == 1 || picturing() ? step : static_cast<float>(secondsBetween(previousStart, start));
    // Read before runFrame, so it tells whether the world was paused going in; a paused frame
    // records no physics time.
    const bool stepped = !world.paused();
    // bulletStepSeconds is read before and after the frame, and the difference is what this frame
    // spent.
    const double physicsBefore = world.physics().bulletStepSeconds();
    runFrame(std::min(seconds, longestFrameSeconds));
    std::optional<double> physics;
    if (stepped)
        physics = world.physics().bulletStepSeconds() - physicsBefore;
    if (frameNumber > 1)
        pacer.frameInterval(secondsBetween(previousStart, start));
    // Recorded ahead of this frame's swap, so the swap time passed along is the previous frame's.
    frameTimes.record({frameNumber == 1 ? 0.0 : secondsBetween(previousStart, start),
                       secondsBetween(start, SDL_GetPerformanceCounter()), physics, renderer->drawCalls(),
                       lastSwapSeconds});
    previousStart = start;
    // Pictures are read before the swap, after which the back buffer's contents are undefined. The
    // caption is painted only on frames that are captured. A caller that sets captureDue must set
    // capture as well.
    if (options.captureDue && options.captureDue()) {
        if (options.caption)
            renderer->paintOverlay([this](OverlayMesh& mesh, const TextRenderer& text) {
                CaptionBand::paint(mesh, text, options.caption());
            });
        options.capture(renderer->readPixels(letterbox.drawableSize()), letterbox.drawableSize());
    }
    // The screenshot shows the last frame allowed. With a negative maxFrames this never matches,
    // and finish reports the shot as missed.
    if (screenshotDue && frameNumber == options.maxFrames) {
        screenshotFailed = !saveScreenshot();
        // Cleared even if the write failed; screenshotFailed carries that to the exit code.
        screenshotDue = false;
    }
    const Uint64 swapStart = SDL_GetPerformanceCounter();
    SDL_GL_SwapWindow(window);
    lastSwapSeconds = secondsBetween(swapStart, SDL_GetPerformanceCounter());
    // Runs after the swap, so it does not delay the frame just shown, but its time counts towards
    // the next frame's interval.
    if (options.betweenFrames)
        options.betweenFrames();
    return true;
}

void DesktopApp::Impl::pace(Uint64 frameStart) {
    if (picturing())
        return;
    // Both times count from zero on the performance counter, so the pacer compares them on one
    // clock.
    const double now = secondsBetween(0, SDL_GetPerformanceCounter());
    FramePacer::sleepFor(pacer.waitSeconds(secondsBetween(0, frameStart), now, world.time().targetFrameRate(),
                                           world.paused()));
}

int DesktopApp::Impl::finish() {
    // Still set when the run ended early, for example by a quit before frame maxFrames.
    if (screenshotDue)
        engine::Log::fault("the run ended before the frame of the screenshot");
    world.quit();
    // The exit code is 1 if the screenshot was missed or not written, or if the scene failed to
    // load.
    return screenshotDue || screenshotFailed || world.sceneLoadFailed() ? 1 : 0;
}

DesktopApp::DesktopApp(engine::Host& world, DesktopOptions options)
    : impl_(std::make_unique<Impl>(world, std::move(options))) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
DesktopApp::~DesktopApp() = default;

int DesktopApp::run() {
    Impl& app = *impl_;
    // Returns without finish, so the world's quit is not called for a window that never opened.
    if (!app.open())
        return 1;
    while (app.frame())
        app.pace(app.previousStart); // the start of the frame just run
    return app.finish();
}

bool DesktopApp::open() {
    return impl_->open();
}

// For callers with their own loop: no waiting happens here, as only run calls pace.
bool DesktopApp::frame() {
    return impl_->frame();
}

int DesktopApp::finish() {
    return impl_->finish();
}

} // namespace desktop
