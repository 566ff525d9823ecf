/*
 * Drives an X display from outside the program under test: it finds that program's windows, reads
 * their titles, places and cursor, and sends key and pointer events through the XTest extension.
 * The X libraries are opened at run time, and their functions are kept as pointers in Api. The
 * constructor either loads all that is required or leaves mApi null, so ok() must be true before
 * other methods are called. focusWindowOf chooses the window that windowTitle and the child window
 * searches then work on. Methods that send input or raise windows end with a sync, so the server
 * has processed the requests on return.
 */
#include "support/FakeXInput.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <dlfcn.h>

namespace testsupport {

using Display = void;
using Window = unsigned long;
using Atom = unsigned long;

// Stands in for the Xlib headers: the signatures and structs here must match the libraries' binary
// interface, because dlsym checks no types.
struct FakeXInput::Api {
    void* x11 = nullptr;
    void* xtst = nullptr;
    Display* display = nullptr;

    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    Window (*defaultRootWindow)(Display*) = nullptr;
    int (*queryTree)(Display*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
    int (*free)(void*) = nullptr;
    Atom (*internAtom)(Display*, const char*, int) = nullptr;
    int (*getWindowProperty)(Display*, Window, Atom, long, long, int, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**) = nullptr;
    int (*getGeometry)(Display*, Window, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*) = nullptr;
    // XWindowAttributes, of which the map state is read.
    struct Attributes {
        // Xlib fills in the whole struct, so each field must keep its place and type even though
        // only mapState is read.
        int x, y, width, height, borderWidth, depth;
        void* visual;
        Window root;
        int windowClass, bitGravity, winGravity, backingStore;
        unsigned long backingPlanes, backingPixel;
        int saveUnder;
        unsigned long colormap;
        int mapInstalled, mapState;
        long allEventMasks, yourEventMask, doNotPropagateMask;
        int overrideRedirect;
        void* screen;
    };
    // Viewable means that the window and all its ancestors are mapped; a mapped window inside an
    // unmapped one doesn't qualify.
    static constexpr int kIsViewable = 2;
    int (*getWindowAttributes)(Display*, Window, Attributes*) = nullptr;
    int (*translateCoordinates)(Display*, Window, Window, int, int, int*, int*, Window*) = nullptr;
    int (*raiseWindow)(Display*, Window) = nullptr;
    int (*setInputFocus)(Display*, Window, int, unsigned long) = nullptr;
    int (*sync)(Display*, int) = nullptr;
    unsigned long (*stringToKeysym)(const char*) = nullptr;
    unsigned char (*keysymToKeycode)(Display*, unsigned long) = nullptr;
    int (*fakeKey)(Display*, unsigned, int, unsigned long) = nullptr;
    int (*displayKeycodes)(Display*, int*, int*) = nullptr;
    unsigned long* (*getKeyboardMapping)(Display*, unsigned char, int, int*) = nullptr;
    int (*changeKeyboardMapping)(Display*, int, int, unsigned long*, int) = nullptr;
    int (*fakeMotion)(Display*, int, int, int, unsigned long) = nullptr;
    int (*fakeButton)(Display*, unsigned, int, unsigned long) = nullptr;
    // The screen's cursor picture (XFixesCursorImage), when the server has the XFixes extension.
    struct CursorImage {
        // The library allocates this struct and the code only reads it through a pointer, so the
        // leading fields are enough.
        short x, y;
        unsigned short width, height, xhot, yhot;
        unsigned long serial;
        unsigned long* pixels;
    };
    void* xfixes = nullptr;
    CursorImage* (*getCursorImage)(Display*) = nullptr;

    template <typename F>
    bool find(void* library, F& function, const char* name)
    {
        // The type of the member passed in decides the cast, so a wrong declaration above would go
        // unnoticed until the call.
        function = reinterpret_cast<F>(dlsym(library, name));
        return function != nullptr;
    }

    bool load(const QByteArray& name)
    {
        x11 = dlopen("libX11.so.6", RTLD_NOW);
        xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11 || !xtst)
            return false;
        // The && chain stops at the first missing function, and the display is opened only after
        // all the required ones are found. loadXFixes comes last and can't fail the load.
        return find(x11, openDisplay, "XOpenDisplay") && find(x11, closeDisplay, "XCloseDisplay") &&
               find(x11, defaultRootWindow, "XDefaultRootWindow") && find(x11, queryTree, "XQueryTree") &&
               find(x11, free, "XFree") && find(x11, internAtom, "XInternAtom") &&
               find(x11, getWindowProperty, "XGetWindowProperty") && find(x11, getGeometry, "XGetGeometry") &&
               find(x11, getWindowAttributes, "XGetWindowAttributes") &&
               find(x11, translateCoordinates, "XTranslateCoordinates") && find(x11, raiseWindow, "XRaiseWindow") &&
               find(x11, setInputFocus, "XSetInputFocus") && find(x11, sync, "XSync") &&
               find(x11, stringToKeysym, "XStringToKeysym") && find(x11, keysymToKeycode, "XKeysymToKeycode") &&
               find(x11, displayKeycodes, "XDisplayKeycodes") && find(x11, getKeyboardMapping, "XGetKeyboardMapping") &&
               find(x11, changeKeyboardMapping, "XChangeKeyboardMapping") &&
               find(xtst, fakeKey, "XTestFakeKeyEvent") && find(xtst, fakeMotion, "XTestFakeMotionEvent") &&
               find(xtst, fakeButton, "XTestFakeButtonEvent") && (display = openDisplay(name.constData())) != nullptr &&
               loadXFixes();
    }
    // Optional: without it the cursor reads as a null image.
    bool loadXFixes()
    {
        xfixes = dlopen("libXfixes.so.3", RTLD_NOW);
        if (xfixes && !find(xfixes, getCursorImage, "XFixesGetCursorImage"))
            getCursorImage = nullptr;
        return true;
    }

    ~Api()
    {
        // The display is closed while the libraries are still loaded: closeDisplay is itself code
        // in libX11, and extension libraries may have hooks that run on closing.
        if (display)
            closeDisplay(display);
        if (xfixes)
            dlclose(xfixes);
        if (xtst)
            dlclose(xtst);
        if (x11)
            dlclose(x11);
    }
};

FakeXInput::FakeXInput(const QString& display) : mApi(std::make_unique<Api>())
{
    // Dropping the Api also closes whatever a partial load had opened.
    if (!mApi->load(display.toLocal8Bit()))
        mApi.reset();
}

// Defined here because destroying the unique_ptr needs the complete Api type.
FakeXInput::~FakeXInput() = default;

bool FakeXInput::ok() const { return mApi != nullptr; }

bool FakeXInput::viewable(unsigned long window) const
{
    Api::Attributes attributes{};
    return mApi->getWindowAttributes(mApi->display, window, &attributes) && attributes.mapState == Api::kIsViewable;
}

// Lists the viewable direct children of the root window whose process id property equals pid, each
// with its area in pixels, largest first.
std::vector<std::pair<unsigned long, unsigned>> FakeXInput::windowsOf(qint64 pid) const
{
    Api& x = *mApi;
    const Window root = x.defaultRootWindow(x.display);
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    x.queryTree(x.display, root, &rootReturn, &parent, &children, &count);
    const Atom pidAtom = x.internAtom(x.display, "_NET_WM_PID", 1);
    std::vector<std::pair<unsigned long, unsigned>> found;
    for (unsigned i = 0; i < count; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // A return of 0 is success. Xlib hands out 32-bit property items as unsigned longs, even
        // where a long has 64 bits, hence the cast.
        if (x.getWindowProperty(x.display, children[i], pidAtom, 0, 1, 0, 0, &type, &format, &items, &after, &data) ==
                0 &&
            data && items == 1 && qint64(*reinterpret_cast<unsigned long*>(data)) == pid && viewable(children[i])) {
            Window r = 0;
            int wx = 0, wy = 0;
            unsigned w = 0, h = 0, border = 0, depth = 0;
            x.getGeometry(x.display, children[i], &r, &wx, &wy, &w, &h, &border, &depth);
            found.emplace_back(children[i], w * h);
        }
        // The buffer belongs to Xlib and is freed whether or not the window matched.
        if (data)
            x.free(data);
    }
    if (children)
        x.free(children);
    // Windows of equal area keep the server's stacking order, bottom first.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return found;
}

bool FakeXInput::focusWindowOf(qint64 pid, int width, int height)
{
    Api& x = *mApi;
    Window best = 0;
    Window r = 0, child = 0;
    int wx = 0, wy = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    for (const auto& window : windowsOf(pid)) {
        x.getGeometry(x.display, window.first, &r, &wx, &wy, &w, &h, &border, &depth);
        // A width of 0 or less takes the largest window and ignores the height; otherwise both
        // must match exactly. The break leaves w and h holding the chosen window's size for the
        // lines below.
        if (width <= 0 || (int(w) == width && int(h) == height)) {
            best = window.first;
            break;
        }
    }
    // When nothing matches, the window chosen earlier stays in place.
    if (!best)
        return false;
    // Geometry is relative to the parent window, so the top left corner is translated to root
    // coordinates, the ones moveTo uses.
    x.translateCoordinates(x.display, best, x.defaultRootWindow(x.display), 0, 0, &mX, &mY, &child);
    mWindow = best;
    mWidth = int(w);
    mHeight = int(h);
    x.raiseWindow(x.display, best);
    x.setInputFocus(x.display, best, 2 /* RevertToParent */, 0 /* CurrentTime */);
    x.sync(x.display, 0);
    return true;
}

QString FakeXInput::windowTitle() const { return titleOf(mWindow); }

QRect FakeXInput::windowTitled(qint64 pid, const QString& title) const
{
    Api& x = *mApi;
    // The title must match in full; if several windows share it, the largest is taken, and none
    // gives an empty rectangle.
    for (const auto& window : windowsOf(pid)) {
        if (titleOf(window.first) != title)
            continue;
        Window r = 0, child = 0;
        int wx = 0, wy = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        x.getGeometry(x.display, window.first, &r, &wx, &wy, &w, &h, &border, &depth);
        x.translateCoordinates(x.display, window.first, x.defaultRootWindow(x.display), 0, 0, &wx, &wy, &child);
        return QRect(wx, wy, int(w), int(h));
    }
    return QRect();
}

QString FakeXInput::titleOf(unsigned long window) const
{
    Api& x = *mApi;
    const Atom name = x.internAtom(x.display, "_NET_WM_NAME", 1);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    QString title;
    // The atom is 0 if no client has created it, and then the title stays empty. The length counts
    // 4-byte units, so up to 4096 bytes are read; format 8 makes items a byte count.
    if (name && x.getWindowProperty(x.display, window, name, 0, 1024, 0, 0, &type, &format, &items, &after, &data) ==
                    0 &&
        data && format == 8)
        title = QString::fromUtf8(reinterpret_cast<const char*>(data), int(items));
    if (data)
        x.free(data);
    return title;
}

QRect FakeXInput::innermostChildWindow(int minWidth, int minHeight) const
{
    // The list is depth first, so in a single chain of nested windows the last is the innermost.
    // With siblings A and B, where A holds C, the order is A, C, B and B is returned.
    const std::vector<QRect> all = childWindows(minWidth, minHeight);
    return all.empty() ? QRect() : all.back();
}

std::vector<QRect> FakeXInput::childWindows(int minWidth, int minHeight) const
{
    Api& x = *mApi;
    std::vector<QRect> found;
    // Depth first: a window that is large enough, then the ones inside it.
    std::function<void(Window)> visit = [&](Window window) {
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!x.queryTree(x.display, window, &rootReturn, &parent, &children, &count))
            return;
        for (unsigned i = 0; i < count; ++i) {
            Window r = 0, child = 0;
            int wx = 0, wy = 0;
            unsigned w = 0, h = 0, border = 0, depth = 0;
            x.getGeometry(x.display, children[i], &r, &wx, &wy, &w, &h, &border, &depth);
            // A window that is too small or not viewable is skipped together with everything
            // inside it.
            if (int(w) < minWidth || int(h) < minHeight || !viewable(children[i]))
                continue;
            x.translateCoordinates(x.display, children[i], x.defaultRootWindow(x.display), 0, 0, &wx, &wy, &child);
            found.emplace_back(wx, wy, int(w), int(h));
            visit(children[i]);
        }
        if (children)
            x.free(children);
    };
    // The chosen window itself is not listed, only those within it.
    if (mWindow)
        visit(mWindow);
    return found;
}

void FakeXInput::raiseSmallerWindowsOf(qint64 pid)
{
    Api& x = *mApi;
    const std::vector<std::pair<unsigned long, unsigned>> windows = windowsOf(pid);
    // Index 0 is the largest window and is left alone. The rest are raised in order of falling
    // area, so the smallest ends on top.
    for (size_t i = 1; i < windows.size(); ++i)
        x.raiseWindow(x.display, windows[i].first);
    x.sync(x.display, 0);
}

void FakeXInput::key(const char* keysym, bool press)
{
    // keysym is an X name such as "Return". Press and release are separate calls, and a key not
    // released stays down.
    mApi->fakeKey(mApi->display, mApi->keysymToKeycode(mApi->display, mApi->stringToKeysym(keysym)), press, 0);
    mApi->sync(mApi->display, 0);
}

void FakeXInput::typeCharacter(char32_t character, const std::function<void()>& settle)
{
    Api& x = *mApi;
    int first = 0, last = 0;
    x.displayKeycodes(x.display, &first, &last);
    // The highest keycode, given the character's keysym for the press and then its own back.
    int perCode = 0;
    unsigned long* old = x.getKeyboardMapping(x.display, (unsigned char)last, 1, &perCode);
    // Copied because Xlib's buffer is freed at once, while the old mapping is needed again after
    // the key press.
    std::vector<unsigned long> kept(old, old + perCode);
    x.free(old);
    // The keysym on both levels, so that a capital letter is typed as such without Shift.
    const unsigned long keysym = character < 0x100 ? character : 0x01000000ul | character;
    // Up to 0xFF the keysym equals the character; above that the Unicode flag is added, so U+20AC
    // becomes 0x010020AC.
    unsigned long levels[] = {keysym, keysym};
    x.changeKeyboardMapping(x.display, last, 2, levels, 1);
    x.sync(x.display, 0);
    // Gives the receiving program time to take in the new mapping before the key arrives.
    settle();
    x.fakeKey(x.display, unsigned(last), 1, 0);
    x.fakeKey(x.display, unsigned(last), 0, 0);
    x.sync(x.display, 0);
    // The program must also have handled the key before the old mapping returns, or it could look
    // the keycode up in the wrong one.
    settle();
    x.changeKeyboardMapping(x.display, last, perCode, kept.data(), 1);
    x.sync(x.display, 0);
}

QImage FakeXInput::cursorImage() const
{
    Api& x = *mApi;
    Api::CursorImage* cursor = x.getCursorImage ? x.getCursorImage(x.display) : nullptr;
    if (!cursor)
        return {};
    QImage image(cursor->width, cursor->height, QImage::Format_ARGB32_Premultiplied);
    // Each pixel takes a whole unsigned long with the colour in its low 32 bits, so rows can't be
    // copied as blocks where a long has 64 bits.
    for (int row = 0; row < cursor->height; ++row)
        for (int column = 0; column < cursor->width; ++column)
            image.setPixel(column, row, QRgb(cursor->pixels[row * cursor->width + column]));
    x.free(cursor);
    return image;
}

void FakeXInput::moveTo(int x, int y)
{
    // Screen -1 means the one the pointer is on; x and y are absolute root coordinates.
    mApi->fakeMotion(mApi->display, -1, x, y, 0);
    mApi->sync(mApi->display, 0);
}

void FakeXInput::button(int button, bool press)
{
    // X numbers the buttons 1 left, 2 middle and 3 right; wheel steps are presses of 4 and 5.
    mApi->fakeButton(mApi->display, unsigned(button), press, 0);
    mApi->sync(mApi->display, 0);
}

} // namespace testsupport
