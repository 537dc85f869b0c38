// The X screen as the monitor of the emulated adapter that drives it. While
// that adapter's picture is dark, a black override-redirect window with an
// invisible pointer covers the whole root window (every monitor) and is raised
// again whenever something covers it; when the picture comes back the window
// goes and the screen shows what it showed before. The window belongs to an X
// connection of this process, so the server removes it when the process ends,
// however it ends: a crash never leaves the screen dark.
#pragma once

class ScreenCover {
public:
    virtual ~ScreenCover() = default;

    // Connects to $DISPLAY and starts the thread that owns the connection;
    // nullptr when there is no display to show on. Lives as long as the process.
    static ScreenCover* Open();

    // Safe from any thread; the cover follows at once on its own thread.
    virtual void Show(bool dark) = 0;
};
