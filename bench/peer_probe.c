// SPDX-License-Identifier: MIT
/* The X client of bench/compare_peers.py (built as BUILD/bench/peer_probe):
 * it launches a program and times its window, sends pointer motion at a
 * steady rate through XTEST, and times the saver's blanking and restoring of
 * the screen. Every time is taken in this one process, from the moment a
 * request is flushed to the moment its effect is seen, so no helper start-up
 * (xte, xwd) lands in the figures.
 *
 *   peer_probe launch RESULT NAME COMMAND [ARG...]
 *       becomes COMMAND and writes "PID MAPPED_MS PAINTED_MS LAUNCHED" to the
 *       file RESULT: when its top-level window named NAME... was mapped, when
 *       that window first held two different pixel values (or "-" for both
 *       after 10 s), and the launch as seconds since the epoch.
 *   peer_probe motion SECONDS HZ
 *       moves the pointer to and fro in mid-screen HZ times a second and
 *       prints "SENT SECONDS RATE_HZ LONGEST_GAP_MS".
 *   peer_probe blank SAMPLES MASK_NAME
 *       with a saver running, per sample: pointer into the top-right corner ->
 *       a cover window mapped -> the whole screen read back black; a key ->
 *       the cover unmapped -> the screen read back as before the blank (the
 *       window MASK_NAME left out: its clock moves). Prints one line a sample,
 *       "CORNER_MAPPED CORNER_BLACK KEY_UNMAPPED KEY_RESTORED" in ms, then
 *       "readback MS", what one read-back and check of the screen costs.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#define TIMEOUT_MS 10000.0

static Display* display;
static Window root;
static int screenWidth, screenHeight;

static double NowMs(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

static void SleepMs(double ms)
{
    struct timespec pause = {(time_t)(ms / 1000), (long)((ms - (time_t)(ms / 1000) * 1000) * 1e6)};
    nanosleep(&pause, NULL);
}

/* A window that goes away while it is read back is not a reason to stop. */
static int IgnoreErrors(Display* d, XErrorEvent* e)
{
    (void)d;
    (void)e;
    return 0;
}

static void OpenDisplay(void)
{
    display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "peer_probe: cannot open the display\n");
        exit(1);
    }
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    XSetErrorHandler(IgnoreErrors);
    root = DefaultRootWindow(display);
    screenWidth = DisplayWidth(display, DefaultScreen(display));
    screenHeight = DisplayHeight(display, DefaultScreen(display));
}

/* The next event, waiting until the deadline (NowMs() time); 0 if none came. */
static int NextEvent(XEvent* event, double deadline)
{
    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    while (XPending(display) == 0) {
        double left = deadline - NowMs();
        if (left <= 0)
            return 0;
        poll(&connection, 1, (int)left + 1);
    }
    XNextEvent(display, event);
    return 1;
}

static void DropEvents(void)
{
    XEvent event;
    XSync(display, False);
    while (XPending(display) > 0)
        XNextEvent(display, &event);
}

/* ---- launch ---------------------------------------------------------- */

static int NameStarts(Window window, const char* name)
{
    char* title = NULL;
    int match = XFetchName(display, window, &title) && title && strncmp(title, name, strlen(name)) == 0;
    XFree(title);
    return match;
}

/* Waits for a mapped top-level window whose name starts with NAME. */
static Window AwaitMapped(const char* name, double deadline)
{
    XEvent event;
    while (NextEvent(&event, deadline))
        if (event.type == MapNotify && !event.xmap.override_redirect && NameStarts(event.xmap.window, name))
            return event.xmap.window;
    return None;
}

/* Nonzero when the window's contents hold at least two pixel values. */
static int HoldsDrawing(Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 0;
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == NULL)
        return 0;
    unsigned long first = XGetPixel(image, 0, 0);
    int drawn = 0;
    for (int y = 0; y < image->height && !drawn; ++y)
        for (int x = 0; x < image->width && !drawn; ++x)
            drawn = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return drawn;
}

/* The watcher's half of a launch: times the window, writes the figures to
 * RESULT (whole, by a rename, so a reader never sees half a line). */
static int Watch(const char* result, const char* name, pid_t program, double launched, struct timespec wall)
{
    Window window = AwaitMapped(name, launched + TIMEOUT_MS);
    double mapped = NowMs();
    while (window != None && !HoldsDrawing(window) && NowMs() < launched + TIMEOUT_MS)
        SleepMs(0.5);
    double painted = NowMs();
    char partial[4096];
    snprintf(partial, sizeof partial, "%s.partial", result);
    FILE* out = fopen(partial, "w");
    if (out == NULL)
        return 1;
    if (window == None || painted >= launched + TIMEOUT_MS)
        fprintf(out, "%d - - %lld.%09ld\n", (int)program, (long long)wall.tv_sec, wall.tv_nsec);
    else
        fprintf(out, "%d %.2f %.2f %lld.%09ld\n", (int)program, mapped - launched, painted - launched,
                (long long)wall.tv_sec, wall.tv_nsec);
    fclose(out);
    return rename(partial, result) != 0;
}

/* This process becomes the program, so that it stays the caller's child; a
 * grandchild, orphaned at once, watches its window. */
static int Launch(char** argv)
{
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    struct timespec wall;
    clock_gettime(CLOCK_REALTIME, &wall);
    double launched = NowMs();
    pid_t program = getpid();
    pid_t child = fork();
    if (child == 0) {
        if (fork() == 0)
            _exit(Watch(argv[0], argv[1], program, launched, wall));
        _exit(0);
    }
    waitpid(child, NULL, 0);
    execvp(argv[2], argv + 2);
    perror("peer_probe: exec");
    return 127;
}

/* ---- motion ---------------------------------------------------------- */

static void AddMs(struct timespec* t, double ms)
{
    t->tv_nsec += (long)(ms * 1e6);
    t->tv_sec += t->tv_nsec / 1000000000L;
    t->tv_nsec %= 1000000000L;
}

static int Motion(double seconds, double hz)
{
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    double started = NowMs(), last = started, longestGap = 0;
    long sent = 0;
    while (NowMs() - started < seconds * 1000) {
        XTestFakeMotionEvent(display, -1, screenWidth / 4 + (int)(sent % 400), screenHeight / 2 + (int)(sent & 1),
                             CurrentTime);
        XFlush(display);
        double now = NowMs();
        if (sent > 0 && now - last > longestGap)
            longestGap = now - last;
        last = now;
        ++sent;
        AddMs(&next, 1000.0 / hz);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
    }
    XSync(display, False);
    double elapsed = (NowMs() - started) / 1000;
    printf("%ld %.2f %.1f %.2f\n", sent, elapsed, sent / elapsed, longestGap);
    return 0;
}

/* ---- blank ----------------------------------------------------------- */

static XRectangle mask; /* left out of comparisons: the clock window */

/* The screen is read back through shared memory (MIT-SHM): a read over the
 * socket costs tens of milliseconds for 3 MB, the shared one a few, and that
 * cost bounds the resolution of the read-back figures. */
static XShmSegmentInfo shared;
static XImage* screen;

/* Zero when the server offers no shared images or the segment cannot be had. */
static int OpenScreenImage(void)
{
    Visual* visual = DefaultVisual(display, DefaultScreen(display));
    if (!XShmQueryExtension(display))
        return 0;
    screen = XShmCreateImage(display, visual, 24, ZPixmap, NULL, &shared, screenWidth, screenHeight);
    if (screen == NULL)
        return 0;
    shared.shmid = shmget(IPC_PRIVATE, (size_t)screen->bytes_per_line * screen->height, IPC_CREAT | 0600);
    if (shared.shmid < 0)
        return 0;
    shared.shmaddr = screen->data = shmat(shared.shmid, NULL, 0);
    shmctl(shared.shmid, IPC_RMID, NULL); /* gone once both sides detach */
    if (shared.shmaddr == (char*)-1)
        return 0;
    shared.readOnly = False;
    XShmAttach(display, &shared);
    XSync(display, False);
    return 1;
}

static void ReadScreen(void)
{
    XShmGetImage(display, root, screen, 0, 0, AllPlanes);
}

static int Masked(int x, int y)
{
    return x >= mask.x && x < mask.x + mask.width && y >= mask.y && y < mask.y + mask.height;
}

/* Pixel X of row Y of a 32-bit image held at DATA, colour bits only. */
static unsigned Pixel(const char* data, int x, int y)
{
    return ((const unsigned*)(data + (long)y * screen->bytes_per_line))[x] & 0xFFFFFF;
}

/* Nonzero when the screen now is all black (before == NULL) or, outside the
 * mask, the same as BEFORE. */
static int ScreenIs(const char* before)
{
    ReadScreen();
    int same = 1;
    for (int y = 0; y < screenHeight && same; ++y)
        for (int x = 0; x < screenWidth && same; ++x)
            if (before == NULL)
                same = Pixel(screen->data, x, y) == 0;
            else if (!Masked(x, y))
                same = Pixel(screen->data, x, y) == Pixel(before, x, y);
    return same;
}

static int AwaitScreen(const char* before, double deadline)
{
    while (!ScreenIs(before))
        if (NowMs() > deadline)
            return 0;
    return 1;
}

/* Waits for a Map (or Unmap) of an override-redirect window: the cover. */
static int AwaitCover(int type, double deadline)
{
    XEvent event;
    while (NextEvent(&event, deadline))
        if (event.type == type && (type == UnmapNotify || event.xmap.override_redirect))
            return 1;
    return 0;
}

static void FindMask(const char* name)
{
    Window unused, *children = NULL;
    unsigned count = 0;
    XQueryTree(display, root, &unused, &unused, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (NameStarts(children[i], name) && XGetWindowAttributes(display, children[i], &a)) {
            mask = (XRectangle){(short)(a.x - 4), (short)(a.y - 4), (unsigned short)(a.width + 2 * a.border_width + 8),
                                (unsigned short)(a.height + 2 * a.border_width + 8)};
        }
    }
    XFree(children);
}

static void Pointer(int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
}

static void Key(int down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Shift_L), down, CurrentTime);
    XFlush(display);
}

/* One corner-and-key sample; prints its four figures. Nonzero on failure. */
static int BlankSample(const char* before, int sample)
{
    Pointer(screenWidth / 2 + sample, screenHeight / 2);
    if (!AwaitScreen(before, NowMs() + 3000)) {
        fprintf(stderr, "peer_probe: the screen is not as before sample %d\n", sample);
        return 1;
    }
    SleepMs(300);
    DropEvents();
    double start = NowMs();
    Pointer(screenWidth - 1, 0);
    int ok = AwaitCover(MapNotify, start + 3000);
    double mapped = NowMs();
    ok = ok && AwaitScreen(NULL, start + 3000);
    double black = NowMs();
    SleepMs(200);
    DropEvents();
    double pressed = NowMs();
    Key(True);
    ok = ok && AwaitCover(UnmapNotify, pressed + 3000);
    double unmapped = NowMs();
    ok = ok && AwaitScreen(before, pressed + 3000);
    double restored = NowMs();
    Key(False);
    if (!ok) {
        fprintf(stderr, "peer_probe: no blank or no restore in sample %d\n", sample);
        return 1;
    }
    printf("%.2f %.2f %.2f %.2f\n", mapped - start, black - start, unmapped - pressed, restored - pressed);
    fflush(stdout);
    return 0;
}

/* What one read-back and a full pass over it cost, in ms. */
static volatile unsigned long litPixels; /* keeps the pass from being optimised away */

static double ReadbackMs(void)
{
    double started = NowMs();
    unsigned long lit = 0;
    for (int i = 0; i < 10; ++i) {
        ReadScreen();
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x)
                lit += Pixel(screen->data, x, y) != 0;
    }
    litPixels = lit;
    return (NowMs() - started) / 10;
}

static int Blank(int samples, const char* maskName)
{
    if (DefaultDepth(display, DefaultScreen(display)) != 24) {
        fprintf(stderr, "peer_probe: blank needs a 24-bit screen\n");
        return 2;
    }
    XSelectInput(display, root, SubstructureNotifyMask);
    Pointer(screenWidth / 2, screenHeight / 2);
    SleepMs(500);
    FindMask(maskName);
    if (!OpenScreenImage()) {
        fprintf(stderr, "peer_probe: no shared-memory image of the screen (MIT-SHM)\n");
        return 2;
    }
    ReadScreen();
    size_t size = (size_t)screen->bytes_per_line * screen->height;
    char* before = malloc(size);
    if (before == NULL)
        return 2;
    memcpy(before, screen->data, size);
    int failed = 0;
    for (int sample = 1; sample <= samples && !failed; ++sample)
        failed = BlankSample(before, sample);
    free(before);
    printf("readback %.2f\n", ReadbackMs());
    return failed;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: peer_probe launch|motion|blank ...\n");
        return 2;
    }
    OpenDisplay();
    if (strcmp(argv[1], "launch") == 0 && argc >= 5)
        return Launch(argv + 2);
    if (strcmp(argv[1], "motion") == 0 && argc == 4)
        return Motion(atof(argv[2]), atof(argv[3]));
    if (strcmp(argv[1], "blank") == 0 && argc == 4)
        return Blank(atoi(argv[2]), argv[3]);
    fprintf(stderr, "peer_probe: bad arguments\n");
    return 2;
}
