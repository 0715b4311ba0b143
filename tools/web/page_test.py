#!/usr/bin/env python3
"""Loads the browser page in headless chromium and checks that it plays and remembers.

    page_test.py PAGE_DIRECTORY [--out DIRECTORY] [--native-bench PROGRAM [--physics-only]]

Serves the page on a free loopback port and opens it with ?autoplay=1&levels=2 in a fresh chromium
profile driven over the DevTools pipe. It takes a screenshot as the autoplay fires (at a second shot
at one level when there is one, so that the first one's hit shows too) and checks that it shows the
game. When the autoplay has won its two levels and the stored level has reached IndexedDB, it opens
the page again, without the autoplay, and checks that the first visit's records came back and that
the game starts at the level reached; then that a hidden tab pauses, that the canvas follows a
phone's screen and that the first tap starts the sound (and goes full screen). Prints the frames
per second on a 390 x 844 phone screen at device scale 3 and 1 with the pixel ratio the page
settled at on each, the page's
transfer size (gzipped), the time from navigation to the first game frame and, with --native-bench
(the native DioramaStepBench), the physics step of the benchmark diorama in the page
(?physics-steps=N) as a ratio to native; --physics-only measures that alone. Chromium is found on
PATH or through $CHROMIUM.
"""
import argparse
import base64
import gzip
import json
import os
import pathlib
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from serve import page_server  # noqa: E402

TRANSFER_GOAL_BYTES = 2_000_000
PIXEL_BUDGET = 2  # drawing-buffer pixels per CSS pixel at most
WINDOW = (540, 960)
FIRST_FRAME = re.compile(r"knockabout: first game frame (\d+) ms after navigation")
DATA_DIRECTORY = "/data"  # the page's data directory, kept in the IndexedDB database of that name
LEVEL_RECORDS = DATA_DIRECTORY + "/records/product_analytics.jsonl"
LEVEL_STARTED = "GD_LVL_Start_"
LEVEL_STARTED_NUMBER = re.compile(r'"name":"GD_LVL_Start_(\d+)"')
SESSION_STARTED = '"name":"game_start"'
STORE = DATA_DIRECTORY + "/store.json"
SHOWN_LEVEL = "LevelIndex_toshow"  # the level number the game shows, one up for every level won
AUTOPLAY_LEVELS = 2
AUTOPLAY_SECONDS = 240  # two levels in software-rendered WebGL, at a few frames a second at worst
PHYSICS_STEPS = 3000
PHYSICS_ROUNDS = 5
PHYSICS_GOAL = 1.2  # the page's step at most this many times the native one
PHYSICS_STEP = re.compile(r"diorama physics step: ([0-9.]+) ms")


class Failure(Exception):
    pass


def find_chromium():
    for candidate in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if candidate and shutil.which(candidate):
            return shutil.which(candidate)
    raise Failure("no chromium on PATH (make web-setup installs it, or set CHROMIUM)")


class Browser:
    """Headless chromium with a fresh profile, spoken to over the DevTools pipe (fds 3 and 4)."""

    def __init__(self, profile):
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 f"--user-data-dir={profile}", f"--window-size={WINDOW[0]},{WINDOW[1]}",
                 "--remote-debugging-pipe", "about:blank"]
        if os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")  # chromium's sandbox refuses to run as root
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()

        def wire_pipes():
            reading, writing = os.dup(to_browser_read), os.dup(from_browser_write)  # neither may be 3 or 4 yet
            os.dup2(reading, 3)
            os.dup2(writing, 4)

        self._process = subprocess.Popen([find_chromium(), *flags], pass_fds=(3, 4),
                                         preexec_fn=wire_pipes, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._next_id = 0
        self._replies = {}
        self.events = []
        self._arrived = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buffer = b""
        while chunk := os.read(self._from_browser, 1 << 16):
            buffer += chunk
            *messages, buffer = buffer.split(b"\0")
            with self._arrived:
                for message in messages:
                    decoded = json.loads(message)
                    if "id" in decoded:
                        self._replies[decoded["id"]] = decoded
                    else:
                        self.events.append(decoded)
                self._arrived.notify_all()

    def call(self, method, params=None, session=None, timeout=30):
        self._next_id += 1
        request = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            request["sessionId"] = session
        os.write(self._to_browser, json.dumps(request).encode() + b"\0")
        with self._arrived:
            if not self._arrived.wait_for(lambda: self._next_id in self._replies, timeout):
                raise Failure(f"chromium did not answer {method}")
            reply = self._replies.pop(self._next_id)
        if "error" in reply:
            raise Failure(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except Failure:
            pass
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        os.close(self._to_browser)


class Page:
    def __init__(self, browser):
        self.browser = browser
        target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.visit_start = 0  # the first event of the current visit

    def open(self, method, params=None):
        """Starts a visit: navigates or reloads; what earlier visits logged no longer counts."""
        self.visit_start = len(self.browser.events)
        self.call(method, params)

    def call(self, method, params=None, timeout=30):
        return self.browser.call(method, params, self.session, timeout)

    def evaluate(self, expression, wait_for_promise=False):
        try:
            result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                    "awaitPromise": wait_for_promise})
        except Failure:
            return None  # the page is between two documents
        if "exceptionDetails" in result:
            return None
        return result["result"].get("value")

    def console_lines(self):
        lines = []
        for event in self.browser.events[self.visit_start:]:
            if event.get("sessionId") != self.session:
                continue
            if event["method"] == "Runtime.consoleAPICalled":
                lines.append(" ".join(str(arg.get("value", "")) for arg in event["params"]["args"]))
            elif event["method"] == "Runtime.exceptionThrown":
                details = event["params"]["exceptionDetails"]
                lines.append("uncaught: " + details.get("exception", {}).get("description", details.get("text", "")))
        return lines

    def wait_for(self, what, condition, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = condition()
            if value:
                return value
            if self.evaluate("document.body && document.body.dataset.state") == "failed":
                raise Failure(f"the page reports that the game failed to start\n" + "\n".join(self.console_lines()))
            time.sleep(0.1)
        raise Failure(f"timed out waiting for {what}\n" + "\n".join(self.console_lines()[-30:]))

    def first_frame_ms(self, timeout=60):
        return int(self.console_match("the first game frame", FIRST_FRAME, timeout).group(1))

    def console_match(self, what, pattern, timeout):
        def found():
            for line in self.console_lines():
                if match := pattern.search(line):
                    return match
            return None
        return self.wait_for(what, found, timeout)

    def data_file(self, path):
        return self.evaluate(f"(() => {{ try {{ return FS.readFile({json.dumps(path)}, {{encoding: 'utf8'}}); }}"
                             " catch (error) { return ''; } })()") or ""

    def stored_file(self, path):
        """A file of the data directory as IndexedDB holds it (emscripten's IDBFS keeps each file as
        a record of its path), or '' when it holds none."""
        return self.evaluate(
            "new Promise((done) => { const open = indexedDB.open(%s); open.onerror = () => done('');"
            " open.onsuccess = () => { const db = open.result; try {"
            " const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(%s);"
            " get.onsuccess = () => { const file = get.result; db.close();"
            " done(file && file.contents ? new TextDecoder().decode(file.contents) : ''); };"
            " get.onerror = () => { db.close(); done(''); };"
            " } catch (error) { db.close(); done(''); } }; })" % (json.dumps(DATA_DIRECTORY), json.dumps(path)),
            wait_for_promise=True) or ""

    def autoplay(self):
        return self.evaluate("Module.autoplay || null") or {}


def decode_png(data):
    """RGB(A) rows of an 8-bit PNG, as a list of pixel tuples per row."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("the screenshot is not a PNG")
    position, chunks, header = 8, b"", None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks += body
        position += 12 + length
    width, height, depth, color, _, _, interlace = header
    if depth != 8 or color not in (2, 6) or interlace:
        raise Failure(f"unexpected screenshot format (depth {depth}, colour type {color})")
    channels = 3 if color == 2 else 4
    raw = zlib.decompress(chunks)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                estimate = left + up - corner
                nearest = min((abs(estimate - left), 0, left), (abs(estimate - up), 1, up),
                              (abs(estimate - corner), 2, corner))[2]
                line[x] = (line[x] + nearest) & 255
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, channels)])
        previous = line
    return rows


def check_shows_game(png):
    """A rendered scene: most of the screen is lit and it holds many colours, unlike a blank or
    loading page (black with one line of grey text)."""
    rows = decode_png(png)
    pixels = [pixel for row in rows[::4] for pixel in row[::4]]
    lit = sum(1 for pixel in pixels if max(pixel) > 40) / len(pixels)
    colours = len({tuple(channel // 16 for channel in pixel) for pixel in pixels})
    if lit < 0.5 or colours < 12:
        raise Failure(f"the screenshot does not show the game: {lit:.0%} of it lit, {colours} colours")
    return lit, colours


def brightness(page, x, y, side=40):
    """The mean brightness (0 to 255) of a square of the page."""
    clip = {"x": x - side / 2, "y": y - side / 2, "width": side, "height": side, "scale": 1}
    rows = decode_png(base64.b64decode(page.call("Page.captureScreenshot", {"format": "png", "clip": clip})["data"]))
    pixels = [pixel for row in rows for pixel in row]
    return sum(sum(pixel) for pixel in pixels) / (3 * len(pixels))


def check_hidden_tab_pauses(page):
    """A tab going to the background pauses the game under its veil; coming back resumes it."""
    def show(visible):
        page.evaluate("Object.defineProperty(document, 'hidden', {value: %s, configurable: true});"
                      "Object.defineProperty(document, 'visibilityState', {value: '%s', configurable: true});"
                      "document.dispatchEvent(new Event('visibilitychange'))"
                      % ("false" if visible else "true", "visible" if visible else "hidden"))

    sky = (WINDOW[0] / 2, WINDOW[1] / 6)
    playing = brightness(page, *sky)
    show(False)
    page.wait_for("the pause veil of a hidden tab", lambda: brightness(page, *sky) < playing * 0.7, 10)
    show(True)
    page.wait_for("the game to resume in a shown tab", lambda: brightness(page, *sky) > playing * 0.9, 10)


def check_follows_screen(page):
    """A phone held upright, then turned: the canvas takes the whole portrait screen, then the full
    height in landscape, its drawing buffer following each time at the pixel ratio the game draws
    at (which the page's devicePixelRatio answers)."""
    canvas = ("(() => { const c = document.getElementById('canvas'); return [c.width, c.height,"
              " Math.floor(c.clientWidth * devicePixelRatio), Math.floor(c.clientHeight * devicePixelRatio),"
              " c.clientWidth, c.clientHeight, innerWidth, innerHeight]; })()")
    for width, height in ((390, 844), (844, 390)):
        page.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 2, "mobile": True})

        def follows():
            buffer_w, buffer_h, pixels_w, pixels_h, shown_w, shown_h, screen_w, screen_h = page.evaluate(canvas)
            fills = shown_h == screen_h and (shown_w == screen_w if screen_w < screen_h else shown_w < shown_h)
            return fills and (buffer_w, buffer_h) == (pixels_w, pixels_h)

        page.wait_for(f"the canvas to follow a {width}x{height} screen", follows, 10)
    page.call("Emulation.clearDeviceMetricsOverride")


def drawing_buffer(page):
    return tuple(page.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]"))


def settled_buffer(page, steady=4.0, timeout=40):
    """The drawing buffer once the game's pixel ratio has kept it unchanged for `steady` seconds
    (at a few frames a second, the game judges its first frames at a new size in about three)."""
    deadline = time.monotonic() + timeout
    buffer, since = drawing_buffer(page), time.monotonic()
    while time.monotonic() - since < steady:
        if time.monotonic() > deadline:
            raise Failure(f"the drawing buffer did not settle in {timeout} s (last {buffer[0]} x {buffer[1]})")
        time.sleep(0.1)
        if (now := drawing_buffer(page)) != buffer:
            buffer, since = now, time.monotonic()
    return buffer


def phone_frame_rate(page, scale, picture, seconds=4):
    """Frames per second the page draws on a 390 x 844 phone screen at a device scale, once its
    pixel ratio has settled, with the drawing buffer it settled at, which must keep within the
    pixel budget and cover the screen at one pixel per CSS pixel at least (or the device's own
    when lower); the screen is pictured in `picture`."""
    page.call("Emulation.setDeviceMetricsOverride",
              {"width": 390, "height": 844, "deviceScaleFactor": scale, "mobile": True})
    buffer = settled_buffer(page)
    ratio = page.evaluate("devicePixelRatio")  # the page answers the ratio the game draws at
    if not min(1, scale) <= ratio <= min(scale, PIXEL_BUDGET) or buffer != (int(390 * ratio), int(844 * ratio)):
        raise Failure(f"at device scale {scale} the page draws {buffer[0]} x {buffer[1]} for 390 x 844"
                      f" at pixel ratio {ratio}")
    count = ("new Promise((done) => { let frames = 0; const start = performance.now();"
             " function tick(now) { frames++; if (now - start < %d) requestAnimationFrame(tick);"
             " else done(frames * 1000 / (now - start)); } requestAnimationFrame(tick); })" % (seconds * 1000))
    fps = page.evaluate(count, wait_for_promise=True)
    picture.write_bytes(screenshot(page))
    if drawing_buffer(page) != buffer:
        print(f"  (the drawing buffer changed from {buffer[0]} x {buffer[1]} while counting)")
    page.call("Emulation.clearDeviceMetricsOverride")
    return fps, buffer, ratio


def check_first_tap(page):
    """Sound waits for the player's first tap and starts with it; a finger's tap goes full screen."""
    audio_state = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
    before = page.evaluate(audio_state)
    if before != "suspended":
        raise Failure(f"before any tap the page's audio is {before}, not suspended")
    page.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
    page.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": WINDOW[0] / 2, "y": WINDOW[1] / 3}]})
    page.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    page.wait_for("the audio to start after a tap", lambda: page.evaluate(audio_state) == "running", 10)
    page.wait_for("full screen after a finger's tap", lambda: page.evaluate("!!document.fullscreenElement"), 10)
    page.call("Emulation.setTouchEmulationEnabled", {"enabled": False})


def transfer_bytes(directory):
    """What a server compressing with gzip sends for every file of the page."""
    return {path.name: len(gzip.compress(path.read_bytes(), 9)) for path in sorted(directory.iterdir())
            if path.is_file()}


def shown_level(store_text):
    """The level number a store file holds, or None when the file is not (yet) a store."""
    try:
        return json.loads(store_text).get(SHOWN_LEVEL, 1)
    except (ValueError, AttributeError):
        return None


def native_step_ms(program):
    """The diorama's physics step as the native DioramaStepBench measures it."""
    finished = subprocess.run([str(program), str(PHYSICS_STEPS)], capture_output=True, text=True, timeout=300)
    match = PHYSICS_STEP.search(finished.stdout)
    if finished.returncode != 0 or not match:
        raise Failure(f"{program} did not measure the physics step:\n{finished.stdout}{finished.stderr}")
    return float(match.group(1))


def screenshot(page):
    return base64.b64decode(page.call("Page.captureScreenshot", {"format": "png"})["data"])


def play_by_itself(page, url, out):
    """The first visit: the autoplay wins its levels, pictured as it fires. Returns the level the
    store holds afterwards and the number of game starts the records hold."""
    page.open("Page.navigate", {"url": f"{url}?autoplay=1&levels={AUTOPLAY_LEVELS}"})
    first_frame = page.first_frame_ms()
    print(f"navigation to first game frame: {first_frame} ms (headless chromium, software WebGL)")
    page.wait_for("a level in play", lambda: LEVEL_STARTED in page.data_file(LEVEL_RECORDS), 60)

    # The picture is taken at a shot; a second shot at the same level also shows the first one's
    # hit, so it replaces the picture of a first shot.
    picture, pictured, last = None, {}, {}

    def play():
        nonlocal picture, pictured, last
        state = page.autoplay()
        if state.get("failure"):
            raise Failure(state["failure"])
        if state.get("shots", 0) > last.get("shots", 0):
            follow_up = bool(last) and state.get("levelsWon") == last.get("levelsWon")
            if follow_up and not pictured.get("followUp") or not picture:
                picture, pictured = screenshot(page), dict(state, followUp=follow_up)
            last = state
        return state.get("finished")
    page.wait_for(f"the autoplay to win {AUTOPLAY_LEVELS} levels", play, AUTOPLAY_SECONDS)
    if not picture:
        raise Failure("the autoplay won its levels without a shot to picture")
    out.mkdir(parents=True, exist_ok=True)
    (out / "screenshot.png").write_bytes(picture)
    lit, colours = check_shows_game(picture)
    moment = "a second shot at one level" if pictured["followUp"] else "its first shot"
    print(f"screenshot {out / 'screenshot.png'}: {lit:.0%} lit, {colours} colours, taken as the autoplay fired "
          f"{moment} (shot {pictured['shots']}, {pictured['levelsWon']} level(s) won): a level in play")

    won = page.autoplay()
    level = page.wait_for("the store to hold the level reached", lambda: shown_level(page.data_file(STORE)), 10)
    page.wait_for(f"level {level} in the store kept in IndexedDB", lambda: shown_level(page.stored_file(STORE)) == level, 30)
    print(f"the autoplay won {won['levelsWon']} levels with {won['shots']} shots; the store, "
          f"also in IndexedDB, holds level {level}")
    return level, page.data_file(LEVEL_RECORDS).count(SESSION_STARTED)


def open_again(page, url, level, sessions, out):
    """The second visit, without the autoplay: the first visit's records are back and the game
    starts the level the first visit reached; it waits there for the player, who hides the tab,
    turns the phone and taps."""
    page.open("Page.navigate", {"url": url})
    page.first_frame_ms()

    def started_level():
        visits = page.data_file(LEVEL_RECORDS).split(SESSION_STARTED)
        if len(visits) <= sessions + 1:
            return None
        return (match := LEVEL_STARTED_NUMBER.search(visits[-1])) and int(match.group(1))
    shown = page.wait_for("the game to start a level after the reload", started_level, 30)
    if shown != level:
        raise Failure(f"after the reload the game starts level {shown}, not level {level} that the first visit reached")
    print(f"after a reload the records hold the first visit's {sessions} game start(s) and the game starts "
          f"level {shown}: the data directory came back from IndexedDB")

    check_hidden_tab_pauses(page)
    print("a hidden tab pauses the game and showing it again resumes")
    check_follows_screen(page)
    print("the canvas follows a phone screen upright and turned")
    for scale in (3, 1):
        picture = out / f"phone-scale-{scale}.png"
        fps, buffer, ratio = phone_frame_rate(page, scale, picture)
        print(f"frames per second at 390 x 844, device scale {scale}: {fps:.0f} (settled at pixel ratio {ratio:.2f}:"
              f" drawing {buffer[0]} x {buffer[1]}, pictured in {picture})")
    check_first_tap(page)
    print("sound starts with the first tap, which on a touch screen also goes full screen")


def page_step_ms(page, url):
    page.open("Page.navigate", {"url": f"{url}?physics-steps={PHYSICS_STEPS}"})
    return float(page.console_match("the physics step measured in the page", PHYSICS_STEP, 120).group(1))


def physics_round(page, url, native_bench, page_first):
    """The step in milliseconds natively and in the page, timed one after the other."""
    if page_first:
        in_page = page_step_ms(page, url)
        native = native_step_ms(native_bench)
    else:
        native = native_step_ms(native_bench)
        in_page = page_step_ms(page, url)
    page.open("Page.navigate", {"url": "about:blank"})
    return native, in_page


def compare_physics(page, url, native_bench):
    """The median ratio of interleaved rounds, each timing both sides one after the other (which goes
    first alternates), so that a moment of load elsewhere on the machine skews one round, not the
    figure; the spread shows how much. The game is closed first."""
    page.open("Page.navigate", {"url": "about:blank"})
    rounds = [physics_round(page, url, native_bench, page_first=number % 2 == 1) for number in range(PHYSICS_ROUNDS)]
    ratios = sorted(in_page / native for native, in_page in rounds)
    ratio = statistics.median(ratios)
    verdict = "met" if ratio <= PHYSICS_GOAL else "missed"
    print(f"diorama physics step in the page / native ratio: {ratio:.2f}, median of {PHYSICS_ROUNDS} interleaved "
          f"rounds (spread {ratios[0]:.2f}-{ratios[-1]:.2f}; goal at most {PHYSICS_GOAL:.2f}: {verdict}); "
          f"page {statistics.median(p for _, p in rounds):.3f} ms, native {statistics.median(n for n, _ in rounds):.3f} ms "
          f"(medians), {PHYSICS_STEPS} steps a round on each side")


def run(page_directory, out, native_bench, physics_only):
    sizes = transfer_bytes(page_directory)
    total = sum(sizes.values())
    print("transfer size (gzip): " + ", ".join(f"{name} {size / 1000:.0f} kB" for name, size in sizes.items()))
    print(f"transfer size total: {total / 1e6:.2f} MB gzipped (goal at most {TRANSFER_GOAL_BYTES / 1e6:.0f} MB)")
    if total > TRANSFER_GOAL_BYTES:
        raise Failure("the page is larger than its transfer goal")

    server = page_server(str(page_directory), 0, quiet=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    with tempfile.TemporaryDirectory(prefix="knockabout-chromium-") as profile:
        browser = Browser(profile)
        try:
            page = Page(browser)
            if not physics_only:
                level, sessions = play_by_itself(page, url, out)
                open_again(page, url, level, sessions, out)
            if native_bench:
                compare_physics(page, url, native_bench)
        finally:
            browser.close()
            server.shutdown()
            server.server_close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page", type=pathlib.Path)
    parser.add_argument("--out", type=pathlib.Path, default=pathlib.Path("build/web-test"))
    parser.add_argument("--native-bench", type=pathlib.Path,
                        help="the native DioramaStepBench, to compare the page's physics step with")
    parser.add_argument("--physics-only", action="store_true",
                        help="only compare the physics step (with --native-bench), without playing the page")
    options = parser.parse_args()
    if options.physics_only and not options.native_bench:
        parser.error("--physics-only needs --native-bench")
    try:
        run(options.page, options.out, options.native_bench, options.physics_only)
    except Failure as failure:
        print(f"web test FAILED: {failure}", file=sys.stderr)
        return 1
    print("web test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
