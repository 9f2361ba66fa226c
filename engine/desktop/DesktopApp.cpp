/*
 * Runs the engine in an SDL window: RunWindow sets up window, renderer, sound and platform
 * services, then loops until the window closes, the engine asks to quit or the time limit is
 * reached. In each frame RunScript posts due clicks into SDL's queue, WindowInput turns queued
 * events into engine input, the engine steps, and Painter draws the resulting list. Pictures are
 * read back after painting and before the frame is presented. Scripted clicks thus take the same
 * path as real ones, and both scripts run on the engine's unscaled clock.
 */
#include "engine/desktop/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Sound.h"
#include "engine/desktop/DesktopNotifications.h"
#include "engine/desktop/DesktopUrlOpener.h"
#include "engine/desktop/MixerAudio.h"
#include "engine/desktop/Painter.h"
#include "engine/desktop/PngImage.h"
#include "engine/render/DrawSystem.h"
#include "engine/services/Platform.h"

namespace engine::desktop {
namespace {

// Pointer ids must differ from 0, which Pump uses for mouse buttons it ignores.
constexpr int kLeftPointer = -1;
constexpr int kRightPointer = -2;
constexpr int kFallbackHeight = 960;
constexpr int kMaxDefaultHeight = 1280;

// A variable that is set but empty counts as missing.
bool HasEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Seconds from an arbitrary start; only differences between two calls mean anything.
double Now() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

// Picks a 9:16 portrait size from 90% of the usable display height. A usable height of 1000 gives
// 506x900; 1440 would give 1296, which is capped to 1280, so 720x1280. If the display cannot be
// queried, the fallback gives 540x960.
void DefaultSize(int& w, int& h) {
    SDL_Rect usable{};
    h = kFallbackHeight;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
        h = std::min(kMaxDefaultHeight, static_cast<int>(usable.h * 0.9));
    w = h * 9 / 16;
}

// Window events into engine input, and the window's focus into the engine.
class WindowInput {
public:
    WindowInput(Engine& engine, SDL_Window* window, SDL_Renderer* renderer)
        : engine_(engine), window_(window), renderer_(renderer) {}

    // Handles the pending events; false once the window was closed.
    bool Pump() {
        bool open = true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    // The loop still drains the rest of the queue; the caller finishes the current
                    // frame and then stops.
                    open = false;
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // Key repeat is filtered out, so holding Escape injects a single press until
                    // its release.
                    if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat)
                        engine_.input().InjectBackKey(e.type == SDL_KEYDOWN);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    const int id = e.button.button == SDL_BUTTON_LEFT    ? kLeftPointer
                                   : e.button.button == SDL_BUTTON_RIGHT ? kRightPointer
                                                                         : 0;
                    if (id == 0) break;
                    const Vec2 p = ToScreen(e.button.x, e.button.y);
                    if (e.type == SDL_MOUSEBUTTONDOWN) {
                        SDL_CaptureMouse(SDL_TRUE);  // the release arrives even outside the window
                        engine_.input().InjectPointerDown(
                            p, id, id == kLeftPointer ? PointerButton::Left : PointerButton::Right);
                    } else {
                        engine_.input().InjectPointerUp(p, id);
                        // Capture lasts until both buttons are up, so letting go of one does not
                        // cut off a drag with the other. This reads SDL's real mouse state, which
                        // posted events do not change.
                        if (!(SDL_GetMouseState(nullptr, nullptr) & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)))
                            SDL_CaptureMouse(SDL_FALSE);
                    }
                    break;
                }
                case SDL_MOUSEMOTION: {
                    const Vec2 p = ToScreen(e.motion.x, e.motion.y);
                    // Moves are reported for held buttons only; with both held, both pointers
                    // move, and plain hovering injects nothing.
                    if (e.motion.state & SDL_BUTTON_LMASK) engine_.input().InjectPointerMove(p, kLeftPointer);
                    if (e.motion.state & SDL_BUTTON_RMASK) engine_.input().InjectPointerMove(p, kRightPointer);
                    break;
                }
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocus(false);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocus(true);
                    break;
                default:
                    break;
            }
        }
        // Read after the queue is drained, because SDL updates its key state as it processes
        // events.
        engine_.input().SetKeyboardDirection(KeyboardDirection());
        return open;
    }

private:
    // Window points (top-left origin) to screen pixels (bottom-left origin).
    Vec2 ToScreen(int x, int y) const {
        // The two sizes differ on high-density displays. With a 540x960 window and 1080x1920
        // pixels of output, the window point (100, 200) scales to (200, 400) and flips to (200,
        // 1520).
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        const float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
        return {static_cast<float>(x) * sx, static_cast<float>(ph) - static_cast<float>(y) * sy};
    }

    static Vec2 KeyboardDirection() {
        // SDL owns this array. It is indexed by scancode, that is by physical key position, so the
        // WASD block stays in place on other keyboard layouts.
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        auto held = [keys](SDL_Scancode a, SDL_Scancode b) { return keys[a] != 0 || keys[b] != 0; };
        return Input::KeyboardDirectionOf(held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A), held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D),
                                          held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S), held(SDL_SCANCODE_UP, SDL_SCANCODE_W));
    }

    // Paused and unfocused go together on desktop, as they do when a phone
    // sends the game to the background.
    void SetFocus(bool focused) {
        // Repeated events change nothing, and since `focused_` starts true, neither does a focus
        // gain when the window first opens.
        if (focused == focused_) return;
        focused_ = focused;
        // The two orders mirror each other: pause comes before the focus loss, and focus returns
        // before the pause is lifted.
        if (!focused) {
            engine_.SetPaused(true);
            engine_.SetFocus(false);
        } else {
            engine_.SetFocus(true);
            engine_.SetPaused(false);
        }
    }

    Engine& engine_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool focused_ = true;
};

// Must run between painting and SDL_RenderPresent, since the back buffer's contents are undefined
// after presenting. The extension picks the format in any letter case: "Shot.BMP" is written as
// BMP, and everything else, a name without extension included, as PNG. Failures are logged and
// returned as false.
bool SaveScreenshot(SDL_Renderer* renderer, const std::string& file) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    RgbaImage image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4)};
    if (w <= 0 || h <= 0 ||
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), w * 4) != 0) {
        Log::Error(std::string("Screenshot: cannot read the window (") + SDL_GetError() + ")");
        return false;
    }
    // The window has no transparency: whatever alpha the renderer left is opaque.
    for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    std::string error;
    bool ok = false;
    std::string ext = std::filesystem::path(file).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".bmp") {
        // The surface borrows the image's pixels without copying them, so `image` has to outlive
        // it.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        ok = s && SDL_SaveBMP(s, file.c_str()) == 0;
        // The error text is copied before the surface is freed, as later SDL calls may replace it.
        if (!ok) error = SDL_GetError();
        if (s) SDL_FreeSurface(s);
    } else {
        ok = WritePng(file, image, &error);
    }
    if (ok) Log::Info("Screenshot written to " + file + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    else Log::Error("Screenshot: cannot write " + file + " (" + error + ")");
    return ok;
}

// Posts the press (or the release) of a left click at a window point.
void PostClick(SDL_Window* window, int x, int y, bool press) {
    SDL_Event e{};
    e.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = press ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    if (SDL_PushEvent(&e) < 0) Log::Error(std::string("Scripted click: cannot post it (") + SDL_GetError() + ")");
}

// The scripted clicks and timed pictures still to come, in time order.
class RunScript {
public:
    explicit RunScript(const WindowOptions& options) : clicks_(options.clicks), pictures_(options.pictures) {
        // Stable sorting keeps entries with equal times in the order the options list them.
        auto byTime = [](const auto& a, const auto& b) { return a.seconds < b.seconds; };
        std::stable_sort(clicks_.begin(), clicks_.end(), byTime);
        std::stable_sort(pictures_.begin(), pictures_.end(), byTime);
    }
    // Before the frame's events are read: last frame's presses are released,
    // then the presses that are due are posted.
    void PostDueClicks(SDL_Window* window, double now) {
        // Releases are queued ahead of new presses, so clicks on consecutive frames arrive as
        // release, then press. Each press stays down for one engine step.
        for (const ScriptedClick& c : pressed_) PostClick(window, c.x, c.y, false);
        pressed_.clear();
        // The small tolerance absorbs rounding in the summed clock: sixty steps of 1/60 may end a
        // hair below 1.0, and a click set for second 1 should still fall on that frame.
        // `nextClick_` only moves forward, so each click is posted once.
        while (nextClick_ < clicks_.size() && clicks_[nextClick_].seconds <= now + 1e-6) {
            const ScriptedClick& c = clicks_[nextClick_++];
            Log::Info("Scripted click at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
            PostClick(window, c.x, c.y, true);
            pressed_.push_back(c);
        }
    }
    // After the frame is painted: the pictures that are due; false when one
    // could not be written.
    bool WriteDuePictures(SDL_Renderer* renderer, double now) {
        bool ok = true;
        // The save stands left of `&&`, so an earlier failure does not keep later pictures from
        // being written.
        while (nextPicture_ < pictures_.size() && pictures_[nextPicture_].seconds <= now + 1e-6)
            ok = SaveScreenshot(renderer, pictures_[nextPicture_++].file) && ok;
        return ok;
    }

private:
    std::vector<ScriptedClick> clicks_;
    std::vector<TimedPicture> pictures_;
    std::vector<ScriptedClick> pressed_;
    size_t nextClick_ = 0;
    size_t nextPicture_ = 0;
};

}  // namespace

bool DisplayAvailable() {
    // Without either variable the answer is no, and SDL is not touched.
    if (!HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // SDL counts subsystem starts, so this undoes only the probe's own start and leaves a video
    // system already in use running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// Blocks until the run ends. Returns 1 when the window or renderer cannot be made or when a
// requested picture could not be written, otherwise 0.
int RunWindow(Engine& engine, DrawSystem& drawing, const WindowOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("No window: SDL video does not start (") + SDL_GetError() + ")");
        return 1;
    }
    // SDL reads this hint when a texture is created, so it has to be set before any texture
    // exists; "1" asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    int width = options.width, height = options.height;
    // One missing dimension is enough to replace both with the default size.
    if (width <= 0 || height <= 0) DefaultSize(width, height);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    // Without a hardware renderer, the software one is tried before giving up.
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!window || !renderer) {
        Log::Error(std::string("No window: ") + SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    Log::Info("Window " + std::to_string(width) + "x" + std::to_string(height) + " (" + info.name + " renderer)");

    MixerAudio* mixer = nullptr;
    if (auto device = MixerAudio::Open(engine.assetsFolder() / "sounds")) {
        // The raw pointer is taken before ownership moves to the engine's audio, and is valid only
        // while that device stays installed. It remains null when the mixer does not open, and the
        // loop then skips its update.
        mixer = device.get();
        engine.audio().SetDevice(std::move(device));
    }
    services::Platform::SetNotifications(std::make_shared<DesktopNotifications>(options.title));
    services::Platform::SetLinks(std::make_shared<DesktopUrlOpener>());

    int status = 0;
    {
        // These live in an inner block so that the painter is gone before the renderer it draws
        // with is destroyed.
        Painter painter(renderer, drawing.sprites());
        WindowInput input(engine, window, renderer);
        RunScript script(options);
        double last = Now();
        double next = last;
        for (;;) {
            script.PostDueClicks(window, engine.clock().unscaledTime());
            const bool open = input.Pump();
            int pw = 0, ph = 0;
            SDL_GetRendererOutputSize(renderer, &pw, &ph);
            // A zero-sized output is not passed on; the engine keeps its last screen size.
            if (pw > 0 && ph > 0) engine.device().SetScreenSize(pw, ph);

            const int fps = engine.clock().targetFrameRate() > 0 ? engine.clock().targetFrameRate() : 60;
            const double now = Now();
            // With a fixed step each frame advances by 1/fps however long it really took, so
            // scripted runs do not depend on the machine's speed. Otherwise the first step is
            // close to zero, as `last` was set just before the loop.
            const float dt = options.fixedStep ? 1.0f / static_cast<float>(fps) : static_cast<float>(now - last);
            last = now;
            engine.step(dt);
            if (mixer) mixer->Update();
            painter.Paint(drawing.list());
            if (!script.WriteDuePictures(renderer, engine.clock().unscaledTime())) status = 1;

            // A negative limit means no limit, while 0 stops after the first frame.
            const bool done = !open || engine.quitRequested() ||
                              (options.seconds >= 0 && engine.clock().unscaledTime() + 1e-6 >= options.seconds);
            if (done && !options.screenshot.empty() && !SaveScreenshot(renderer, options.screenshot)) status = 1;
            SDL_RenderPresent(renderer);
            if (done) break;

            // Pace to the target frame rate; after a long stall start afresh
            // rather than rushing frames to catch up.
            next += 1.0 / fps;
            // At 60 fps, a frame that took 5 ms leaves about 11.67 ms, cut to a delay of 11. The
            // lost fraction does not build up, because `next` advances by exact steps rather than
            // from the time of waking. Lateness below a quarter second is made up by shorter or
            // skipped delays.
            const double after = Now();
            if (next < after - 0.25) next = after;
            if (next > after) SDL_Delay(static_cast<Uint32>((next - after) * 1000.0));
        }
    }
    // The mixer goes before SDL does.
    if (mixer) engine.audio().SetDevice(std::make_unique<HeadlessAudio>());
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

}  // namespace engine::desktop
