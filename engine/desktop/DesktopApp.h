#pragma once
// The game in a window: the desktop backend's entry point. Nothing outside
// engine/desktop/ includes SDL; the application calls these two functions.
//
// RunWindow opens a portrait, resizable window, swaps the engine's sound
// backend for SDL2_mixer (the silent one stays when there is no audio
// output) and runs the frame loop until the window closes, the engine is
// asked to quit, or `seconds` of game time have passed. Each frame:
//   1. window events become engine input: the left mouse button is pointer
//      -1 and the right one -2 (down, move while held, up, in screen pixels
//      with the origin at the bottom left); arrow keys and WASD set the
//      keyboard direction, which the on-screen joystick adds to its own
//      (ui/Joystick.h), so a player steers with either; Escape is the back key; losing the window's
//      focus calls Engine::SetPaused(true) then SetFocus(false), regaining
//      it SetFocus(true) then SetPaused(false);
//   2. the device screen size is set to the window's drawable size, so the
//      canvases fit the window (their layout runs at the frame's input phase);
//   3. one engine step of the real time since the last frame (or exactly
//      1 / target frame rate with `fixedStep`); the engine keeps physics on
//      its fixed step and runs at most 8 physics steps in one frame;
//   4. the draw list is painted and shown; sound voices are serviced;
//   5. the loop sleeps to the target frame rate (Clock::targetFrameRate, 60).
// A screenshot, when asked for, is written from the last frame painted.
//
// Scripted clicks and timed pictures let a run be watched and checked
// without a person at the mouse: a click at game time T is a left-button
// press posted into the window's own event queue at the first frame whose
// unscaled time reaches T, and its release one frame later, so it takes the
// same road as a real click (step 1). A timed picture is written after the
// first frame painted at or past its time.
#include <string>
#include <vector>

namespace engine {
class Engine;
class DrawSystem;
}  // namespace engine

namespace engine::desktop {

struct ScriptedClick {
    double seconds = 0;  // unscaled game time of the press
    int x = 0;           // window point, origin at the top left
    int y = 0;
};

struct TimedPicture {
    double seconds = 0;  // unscaled game time
    std::string file;    // as `screenshot`
};

struct WindowOptions {
    int width = 0;                 // 0 x 0: a 9:16 window fitted to the display
    int height = 0;
    double seconds = -1;           // game seconds (unscaled) to run; negative: until closed
    std::string screenshot;        // file written at the end: ".bmp" as BMP, anything else as PNG
    bool fixedStep = false;        // steps of exactly one target frame (reproducible pictures)
    std::vector<ScriptedClick> clicks;    // in any order
    std::vector<TimedPicture> pictures;   // in any order
    std::string title = "Squad Game";
};

// A display is there: DISPLAY or WAYLAND_DISPLAY is set and SDL's video starts.
bool DisplayAvailable();

// Runs the engine in a window (see the header comment). Returns the process
// exit code: 0, or 1 when the window cannot be made or the screenshot not written.
int RunWindow(Engine& engine, DrawSystem& drawing, const WindowOptions& options);

}  // namespace engine::desktop
