/*
 * Turns the command line into one of three runs: print the store, validate the content or play.
 * Play loads the settings, locks the data directory, starts a session, joins a touch feed to it
 * and hands the world to the headless loop or the window. The extras of a window run, authoring
 * and the level sheet, wrap the window's callbacks, so each adds its work after what was there.
 * After the loop come the reports, the save and the optional state hash, and the first failure
 * decides the exit code.
 */
#include "app/AuthoringLoop.h"
#include "app/AutoPlayer.h"
#include "app/DataDirectory.h"
#include "app/DataDirectoryLock.h"
#include "app/GameSession.h"
#include "app/GameTypes.h"
#include "app/HeadlessLoop.h"
#include "app/LevelReport.h"
#include "app/LevelSheet.h"
#include "app/LevelValidation.h"
#include "app/ShippedFiles.h"
#include "app/StopSignals.h"
#include "desktop/DesktopApp.h"
#include "desktop/SystemBrowser.h"
#include "engine/BackgroundWork.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/StateHash.h"
#include "engine/data/ContentValidator.h"
#include "engine/input/TouchTape.h"
#include "engine/services/DeploymentSettings.h"
#include "game_flow/UIManager.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>

namespace {

struct Options {
    std::string dataDir;
    std::string contentDir;
    bool headless = false;
    // Negative means no limit; on the command line only zero and up are accepted, so -1 means the
    // option was not given.
    long frames = -1;
    long atFrame = -1;
    bool printStore = false;
    std::string validateDir;
    std::string screenshot;
    std::string configFile;
    std::string recordFile;
    std::string replayFile;
    bool printStateHash = false;
    bool autoplay = false;
    int levels = 1;
    // Optional because 0 is a real mode and a real skin, so no number could stand for "not asked
    // for".
    std::optional<int> mode;
    std::optional<int> skin;
    std::string reportFile;
    std::string level;
    std::string levelSheet;
    desktop::DesktopOptions window;
};

// The touch feed of a run: a replay or the autoplay, a recording of it or of the live touches, or none.
struct TouchFeeds {
    std::unique_ptr<engine::TouchReplayer> replay;
    std::unique_ptr<app::AutoPlayer> autoplay;
    // Declared last and so destroyed first, as it was given a plain pointer to the feed above that
    // it records.
    std::unique_ptr<engine::TouchRecorder> record;

    // Null when the run has neither; the command line refuses the two together.
    engine::TouchFeed* source() const {
        if (autoplay)
            return autoplay.get();
        return replay.get();
    }
    engine::TouchFeed* feed() const {
        if (record)
            return record.get();
        return source();
    }
};

// The source is made before the recorder, which takes it as it is at that moment. False means the
// reason is already printed.
bool openTouchFeeds(const Options& options, engine::Host& world, TouchFeeds& feeds) {
    std::string error;
    if (!options.replayFile.empty() &&
        !(feeds.replay = engine::TouchReplayer::load(options.replayFile, error))) {
        std::cerr << error << '\n';
        return false;
    }
    if (options.autoplay)
        feeds.autoplay = std::make_unique<app::AutoPlayer>(world, options.levels, options.mode, options.skin);
    if (options.recordFile.empty())
        return true;
    // A null source makes this a recording of the live touches.
    feeds.record = std::make_unique<engine::TouchRecorder>(options.recordFile, feeds.source());
    if (!feeds.record->ok())
        std::cerr << feeds.record->error() << '\n';
    return feeds.record->ok();
}

// Read-only: a damaged store is reported, not moved, and nothing is created.
int printStore(const std::filesystem::path& dataDirectory) {
    const engine::KeyValueStore store(dataDirectory / "store.json", engine::defaultBackgroundWork,
                                      engine::KeyValueStore::Access::ReadOnly);
    for (const auto& [key, value] : store.entries())
        std::cout << key << '=' << value << '\n';
    return 0;
}

// The files first; the levels are built and checked once every file reads.
int validate(const std::string& directory, const std::string& configFile) {
    app::registerGameTypes();
    std::vector<std::string> problems = engine::ContentValidator(directory).validate();
    if (problems.empty()) {
        std::string error;
        auto settings = engine::services::DeploymentSettings::load(configFile, error);
        if (!settings) {
            std::cerr << error << '\n';
            return 2;
        }
        problems = app::LevelValidation::problems(directory, *settings);
    }
    for (const std::string& problem : problems)
        std::cerr << engine::Log::readable(problem) << '\n';
    if (problems.empty())
        std::cout << "every data file under " << directory << " is valid, and every level can be played\n";
    return problems.empty() ? 0 : 1;
}

// Exit codes set here: 1 when the session does not start or the sheet is not written, 2 for
// settings, touch files or the level report, 3 for the lock or a failed autoplay, 4 for unsaved
// progress. Once the loop has run, a later failure is still printed but does not replace an
// earlier code.
int play(const Options& options) {
    std::string error;
    auto settings = engine::services::DeploymentSettings::load(options.configFile, error);
    if (!settings) {
        std::cerr << error << '\n';
        return 2;
    }
    const std::filesystem::path dataDirectory = app::resolveDataDirectory(options.dataDir);
    // Taken before the session is built on the directory, and held by this local until play
    // returns.
    const auto lock = app::DataDirectoryLock::acquire(dataDirectory, error);
    if (!lock) {
        std::cerr << error << '\n';
        return 3;
    }
    // Set before the session exists, so the first scene already starts with it. Without --level it
    // is empty.
    game::UIManager::pinnedLevel = options.level;
    auto session = std::make_unique<app::GameSession>(dataDirectory, options.contentDir, *settings);
    // Declared after the session, so on an early return the feeds go before the world they were
    // given.
    TouchFeeds touches;
    if (!openTouchFeeds(options, session->world(), touches))
        return 2;
    if (!session->start())
        return 1;
    // Stays empty when neither case below applies; both loops test it before they call it.
    std::function<bool()> finished;
    // The lambdas hold plain pointers into touches, which outlives both loops.
    if (const app::AutoPlayer* autoplay = touches.autoplay.get())
        finished = [autoplay] { return autoplay->done(); };
    // A replay stops where its recording stopped, when the tape says where that was.
    else if (const engine::TouchReplayer* replay = touches.replay.get(); replay && replay->end())
        finished = [replay] { return replay->ended(); };
    // Headless runs, pictures and replays get the answers due by each frame between frames, so they
    // show the same moments on every run; holding the workers before the first frame keeps an answer
    // due within it from landing during it on one run and after it on another.
    const bool awaitsAnswers = options.headless || !options.screenshot.empty() || !options.replayFile.empty();
    // This covers the first frame; the callbacks below cover the gaps between later ones.
    if (awaitsAnswers)
        session->services().awaitDueAnswers();
    int exitCode = 0;
    if (options.headless) {
        exitCode = app::HeadlessLoop(
                       session->world(), [&session] { session->services().awaitDueAnswers(); },
                       touches.feed(), finished)
                       .run(options.frames);
    } else {
        desktop::DesktopOptions window = options.window;
        // The two limits exclude each other on the command line. With --at-frame 120 the run ends
        // after frame 120, the one pictured; without it atFrame is -1 and --frames applies.
        window.maxFrames = options.atFrame > 0 ? options.atFrame : options.frames;
        window.screenshotPath = options.screenshot;
        // Only live play opens pages: a picture or a replay records the request, as headless runs do.
        if (!awaitsAnswers) {
            window.betweenFrames = [&session] { session->services().answerBetweenFrames(); };
            session->services().localBrowser().setOpener(desktop::SystemBrowser::open);
        } else {
            window.betweenFrames = [&session] { session->services().awaitDueAnswers(); };
        }
        window.touchFeed = touches.feed();
        // The headless loop installs these itself; the window only polls the flag, through
        // finished.
        app::StopSignals::install();
        window.finished = [finished] { return app::StopSignals::requested() || (finished && finished()); };
        // Declared outside the if, because the callbacks keep a plain pointer that must stay valid
        // until run returns.
        std::unique_ptr<app::AuthoringLoop> authoring;
        if (!options.level.empty()) {
            authoring = std::make_unique<app::AuthoringLoop>(*session, options.contentDir);
            // The capture copies the old callback before the assignment replaces it, so pump is
            // the service step and not this lambda itself. The answers due are thus given before
            // the authoring loop looks at the world.
            window.betweenFrames = [pump = window.betweenFrames, loop = authoring.get()] {
                pump();
                loop->betweenFrames();
            };
            window.reload = [loop = authoring.get()] { loop->requestReload(); };
            window.notices = [loop = authoring.get()] { return loop->notices(); };
        }
        std::unique_ptr<app::LevelSheet> sheet;
        if (!options.levelSheet.empty()) {
            sheet = std::make_unique<app::LevelSheet>(*session);
            // Wrapped the same way, so the sheet moves on after the services, and after the
            // authoring loop if there is one.
            window.betweenFrames = [pump = window.betweenFrames, sheet = sheet.get()] {
                pump();
                sheet->betweenFrames();
            };
            window.captureDue = [sheet = sheet.get()] { return sheet->captureDue(); };
            window.capture = [sheet = sheet.get()](const std::vector<unsigned char>& pixels,
                                                   glm::ivec2 size) { sheet->capture(pixels, size); };
            window.caption = [sheet = sheet.get()] { return sheet->caption(); };
            // The earlier test is kept, so a stop signal still ends a sheet run before its last
            // level.
            window.finished = [stopped = window.finished, sheet = sheet.get()] {
                return stopped() || sheet->finished();
            };
        }
        exitCode = desktop::DesktopApp(session->world(), window).run();
        // Tested by exit code, not by completeness: a run that was stopped early but returned 0
        // still writes the levels pictured so far.
        if (sheet && exitCode == 0 && !sheet->write(options.levelSheet, error)) {
            std::cerr << error << '\n';
            exitCode = 1;
        }
    }
    if (touches.autoplay && touches.autoplay->failed()) {
        std::cerr << touches.autoplay->failure() << '\n';
        exitCode = exitCode == 0 ? 3 : exitCode;
    }
    // Also reached after a failed autoplay, so the levels played up to the failure are still
    // reported.
    if (touches.autoplay && !options.reportFile.empty() &&
        !app::LevelReport::write(options.reportFile, touches.autoplay->levelsPlayed(), error)) {
        std::cerr << error << '\n';
        exitCode = exitCode == 0 ? 2 : exitCode;
    }
    // The last chance to keep the run's progress: a run that ends without it must not look fine.
    if (const auto failure = session->finish()) {
        std::cerr << "the progress of this run was not saved: " << *failure << '\n';
        exitCode = exitCode == 0 ? 4 : exitCode;
    }
    // Must come before the session is given away below, as it reads the world.
    if (options.printStateHash)
        std::cout << "state hash " << engine::stateHashText(session->world()) << '\n';
    // Takes ownership, so session is null from here on.
    app::GameSession::leaveToProcessExit(std::move(session));
    return exitCode;
}

} // namespace

// Options take their defaults first and are then overwritten by parsing. needs and excludes take
// pointers to other options, so an option must be added before one that refers to it.
int main(int argc, char** argv) {
    CLI::App cli("Knockabout: a ragdoll diorama game");
    Options options;
    // Found before parsing, so that --content and --config can replace either path on its own.
    const app::ShippedFiles shipped = app::ShippedFiles::locate(app::ShippedFiles::runningExecutable());
    options.contentDir = shipped.contentDirectory.string();
    options.configFile = shipped.configFile.string();
    cli.add_option("--data-dir", options.dataDir,
                   "where the store and records live (default: the XDG data directory)");
    cli.add_option("--content", options.contentDir, "the folder of scenes and templates");
    cli.add_option("--config", options.configFile, "the deployment settings file");
    cli.add_flag("--headless", options.headless, "run without a window at a fixed 60 frames per second");
    auto* framesOption = cli.add_option("--frames", options.frames, "stop after this many frames")
                             ->check(CLI::NonNegativeNumber);
    auto* screenshotOption = cli.add_option(
        "--screenshot", options.screenshot,
        "write a PNG of the last frame (window only); frames then step 1/60 s of game time each");
    cli.add_option("--at-frame", options.atFrame,
                   "the frame of the screenshot, counted from 1; the run stops after it")
        ->check(CLI::PositiveNumber)
        ->needs(screenshotOption)
        ->excludes(framesOption);
    cli.add_option_function<std::string>(
        "--size",
        [&options](const std::string& text) {
            auto size = desktop::DesktopOptions::parseSize(text);
            if (!size)
                throw CLI::ValidationError("--size",
                                           "expected WIDTHxHEIGHT in screen units, such as 540x960");
            options.window.size = *size;
        },
        "the window size as WIDTHxHEIGHT (default 540x960)");
    cli.add_option_function<std::string>(
        "--safe-area",
        [&options](const std::string& text) {
            auto insets = desktop::DesktopOptions::parseInsets(text);
            if (!insets)
                throw CLI::ValidationError(
                    "--safe-area", "expected LEFT,TOP,RIGHT,BOTTOM in screen units, such as 0,47,0,34");
            // The insets are copied into the lambda, since the parsed value is gone once this
            // callback returns.
            options.window.safeInsets = [insets = *insets] { return insets; };
        },
        "a phone's safe-area insets as LEFT,TOP,RIGHT,BOTTOM, which the user interface keeps clear of");
    cli.add_flag("--fullscreen", options.window.fullscreen,
                 "start in desktop fullscreen (F11 or Alt+Enter toggle it)");
    // A callback because the flag must store false; a plain flag would set the field to true.
    cli.add_flag_callback(
        "--no-pause-on-focus-loss", [&options] { options.window.pauseOnFocusLoss = false; },
        "keep playing while another window has the focus");
    cli.add_flag("--physics-debug", options.window.physicsDebug,
                 "draw colliders, contacts and casts as lines (window only; ignored headless)");
    cli.add_option("--record", options.recordFile,
                   "write the touches of the run to FILE, one JSON line per touch");
    auto* replayOption =
        cli.add_option("--replay", options.replayFile,
                       "feed the touches of FILE, written by --record, instead of live input");
    cli.add_flag("--print-state-hash", options.printStateHash,
                 "print a hash of every object's pose as the run ends, to compare two runs");
    // excludes works both ways, so giving --replay with --autoplay is refused whichever comes
    // first.
    auto* autoplayOption =
        cli.add_flag("--autoplay", options.autoplay,
                     "play by itself: aim at a standing character's head, fire, continue after each win")
            ->excludes(replayOption);
    cli.add_option("--levels", options.levels,
                   "with --autoplay: stop after winning this many levels (default 1)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--mode", options.mode,
                   "with --autoplay: first pick weapon mode N (0 guns ... 7 rope) on the mode panel")
        ->check(CLI::Range(0, 7))
        ->needs(autoplayOption);
    cli.add_option("--skin", options.skin,
                   "with --autoplay: first pick gun skin N (0 pistol ... 3 M416) in the store")
        ->check(CLI::Range(0, 3))
        ->needs(autoplayOption);
    cli.add_option("--report", options.reportFile,
                   "with --autoplay: write a CSV row per level played (level,name,mode,shots,seconds,"
                   "knockouts,result)")
        ->needs(autoplayOption);
    cli.add_option("--level", options.level,
                   "play only the level NAME (its file, as levels/level7 or level7, or its name); in the "
                   "window a change under the content directory or F5 reloads it, and what keeps it from "
                   "playing shows on screen");
    // A headless run accepts the option but makes no sheet, as the sheet is built only in the
    // window branch.
    cli.add_option("--level-sheet", options.levelSheet,
                   "picture the first playable frame of every level, its name under it, in one PNG grid "
                   "(window only)")
        ->excludes(screenshotOption)
        ->excludes(autoplayOption);
    cli.add_flag("--print-store", options.printStore,
                 "print every stored key as key=value, sorted, and exit");
    auto* validateOption =
        cli.add_option("--validate", options.validateDir, "check every data file under DIR and exit")
            ->expected(0, 1);
    // Returns from main on a parse error, and also after --help has printed its text.
    CLI11_PARSE(cli, argc, argv);

    // When several of these are given, printing the store wins over validating, and either one
    // keeps the game from starting.
    if (options.printStore)
        return printStore(app::resolveDataDirectory(options.dataDir));
    // Counted rather than tested by its text, because --validate without DIR leaves the text
    // empty.
    if (validateOption->count() > 0)
        return validate(options.validateDir.empty() ? options.contentDir : options.validateDir,
                        options.configFile);
    return play(options);
}
