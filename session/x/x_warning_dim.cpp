// SPDX-License-Identifier: MIT
// The warning's dimming on the X server; see x_warning_dim.h. Where a
// compositing manager owns _NET_WM_CM_S<screen>, a 32-bit (ARGB) window of
// black with rising alpha; where none does, a window with no background of
// its own, so it starts as the picture beneath it, over which black pixels
// of an ordered 4x4 pattern are drawn at each step (each step's pattern holds
// the last one's). Both are override-redirect, over the whole root, with an
// empty input shape (XFixes): the pointer and its clicks go to the windows
// below. Gamma ramps are never touched: the X server keeps them after the
// process is killed, and a window it removes by itself.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

#include <string>

#include "x_warning_dim.h"

namespace {

// Pixel (x, y) of the pattern is black from step BAYER[y][x] + 1 on.
// clang-format off
constexpr unsigned char BAYER[4][4] = {
    { 0,  8,  2, 10},
    {12,  4, 14,  6},
    { 3, 11,  1,  9},
    {15,  7, 13,  5},
};
// clang-format on

class XWarningDim final : public WarningDim {
public:
    explicit XWarningDim(Display* display) : display_(display), root_(DefaultRootWindow(display)) {}
    ~XWarningDim() override { Drop(); }
    XWarningDim(const XWarningDim&) = delete;
    XWarningDim& operator=(const XWarningDim&) = delete;

    void Show(int step) override
    {
        if (!shown_)
            Map();
        translucent_ ? Tint(step) : Stipple(step);
    }

    void Hide() override
    {
        if (shown_ && window_ != None)
            XUnmapWindow(display_, window_);
        shown_ = false;
    }

    void Abandon() override
    {
        display_ = nullptr;
        window_ = None;
        shown_ = false;
    }

private:
    bool CompositorRuns()
    {
        const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display_));
        return XGetSelectionOwner(display_, XInternAtom(display_, name.c_str(), False)) != None;
    }

    // A compositor that came or went since the last warning changes the window.
    void Map()
    {
        const bool translucent = CompositorRuns() && Argb();
        if (window_ != None && translucent != translucent_)
            Drop();
        translucent_ = translucent;
        XWindowAttributes root{};
        XGetWindowAttributes(display_, root_, &root);
        if (window_ == None)
            Create(root.width, root.height);
        width_ = root.width;
        height_ = root.height;
        XMoveResizeWindow(display_, window_, 0, 0, width_, height_);
        XMapRaised(display_, window_);
        shown_ = true;
    }

    bool Argb()
    {
        XVisualInfo info{};
        if (!XMatchVisualInfo(display_, DefaultScreen(display_), 32, TrueColor, &info))
            return false;
        visual_ = info.visual;
        return true;
    }

    void Create(int width, int height)
    {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        unsigned long mask = CWOverrideRedirect;
        int depth = CopyFromParent;
        Visual* visual = CopyFromParent;
        if (translucent_) {
            colormap_ = XCreateColormap(display_, root_, visual_, AllocNone);
            attributes.colormap = colormap_;
            attributes.border_pixel = 0;
            attributes.background_pixel = 0;
            mask |= CWColormap | CWBorderPixel | CWBackPixel;
            depth = 32;
            visual = visual_;
        } else {
            attributes.background_pixmap = None; // the picture beneath stays
            mask |= CWBackPixmap;
        }
        window_ = XCreateWindow(display_, root_, 0, 0, width, height, 0, depth, InputOutput, visual, mask, &attributes);
        XStoreName(display_, window_, "tessmir-warning");
        XserverRegion none = XFixesCreateRegion(display_, nullptr, 0);
        XFixesSetWindowShapeRegion(display_, window_, ShapeInput, 0, 0, none);
        XFixesDestroyRegion(display_, none);
        gc_ = XCreateGC(display_, window_, 0, nullptr);
    }

    // Premultiplied black: only the alpha byte is set.
    void Tint(int step)
    {
        const unsigned long alpha = 255ul * step / DIM_STEPS;
        XSetWindowBackground(display_, window_, alpha << 24);
        XClearWindow(display_, window_);
    }

    void Stipple(int step)
    {
        char rows[4] = {};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if (BAYER[y][x] < step)
                    rows[y] = static_cast<char>(rows[y] | (1 << x));
        Pixmap pattern = XCreateBitmapFromData(display_, window_, rows, 4, 4);
        XSetForeground(display_, gc_, BlackPixel(display_, DefaultScreen(display_)));
        XSetStipple(display_, gc_, pattern);
        XSetFillStyle(display_, gc_, FillStippled);
        XFillRectangle(display_, window_, gc_, 0, 0, width_, height_);
        XFreePixmap(display_, pattern);
    }

    void Drop()
    {
        if (!display_ || window_ == None)
            return;
        XFreeGC(display_, gc_);
        XDestroyWindow(display_, window_);
        if (colormap_ != None)
            XFreeColormap(display_, colormap_);
        window_ = None;
        colormap_ = None;
        shown_ = false;
    }

    Display* display_;
    Window root_;
    Window window_ = None;
    Colormap colormap_ = None;
    Visual* visual_ = nullptr;
    GC gc_ = nullptr;
    unsigned width_ = 0;
    unsigned height_ = 0;
    bool translucent_ = false;
    bool shown_ = false;
};

} // namespace

std::unique_ptr<WarningDim> MakeXWarningDim(Display* display) { return std::make_unique<XWarningDim>(display); }
