// What any toolkit costs: a plain Xlib + Xft window with the same title,
// place, size and texts as Tamrivex, one line each, closed by WM_DELETE_WINDOW.
#include "engine/ReadingTexts.h"

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

int main()
{
    // A null name makes Xlib take the display from the DISPLAY environment variable.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 145, 200, 419, 136, 0,
                                        0, WhitePixel(display, screen));
    XStoreName(display, window, "Orvenza");
    XSizeHints hints{};
    // These flags tell the window manager that the program chose the position and size; without
    // PPosition it may place the window elsewhere.
    hints.flags = PPosition | PSize;
    hints.x = 145, hints.y = 200, hints.width = 419, hints.height = 136;
    XSetWMNormalHints(display, window, &hints);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // With the protocol registered, a close request arrives as a ClientMessage and the loop can
    // end normally. Without it the window manager would have to cut the connection.
    XSetWMProtocols(display, window, &deleteWindow, 1);
    // Exposure events are selected before the window is mapped, so the first one cannot be missed.
    // ClientMessage needs no mask.
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);

    XftFont* font = XftFontOpenName(display, screen, "IPAexGothic:pixelsize=12");
    XftDraw* draw = XftDrawCreate(display, window, DefaultVisual(display, screen),
                                  DefaultColormap(display, screen));
    XftColor black;
    XftColorAllocName(display, DefaultVisual(display, screen), DefaultColormap(display, screen),
                      "black", &black);
    // Here y is the text's baseline, not its top, so callers add the font's ascent to the top edge
    // they want.
    auto drawText = [&](std::u8string_view text, int y) {
        XftDrawStringUtf8(draw, &black, font, 32, y, reinterpret_cast<const FcChar8*>(text.data()),
                          int(text.size()));
    };
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        // The count says how many Expose events of the same batch still follow; waiting for 0
        // draws both texts once per batch.
        if (event.type == Expose && event.xexpose.count == 0) {
            drawText(tamrivex::VerdictText(1), 32 + font->ascent);
            drawText(tamrivex::AttributeText(10), 72 + font->ascent);
        } else if (event.type == ClientMessage && Atom(event.xclient.data.l[0]) == deleteWindow) {
            break;
        }
    }
    // The draw object and the font go first because releasing them still needs the open display.
    XftDrawDestroy(draw);
    XftFontClose(display, font);
    XCloseDisplay(display);
    return 0;
}
