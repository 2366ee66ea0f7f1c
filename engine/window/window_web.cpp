/*
 * Runs the engine's window on a web page's canvas, with a WebGL2 context to draw into and
 * listeners for mouse, touch and keys. The browser's callbacks turn what they accept into
 * PageEvents and append them to the `pending` list of one WebCanvas, which CreateInputSource
 * passes on to the input source. Surface owns the context and holds a shared pointer to that
 * WebCanvas, while the listeners have only a raw pointer, so they must be removed before it is
 * released. Open creates the context, makes it current and only then starts listening.
 */
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include "engine/window/canvas_web.h"
#include "engine/window/window.h"

namespace engine {
namespace {

// `userData` is the pointer given to Listen; it is not null in a callback, because Listen pairs a
// null canvas with null callbacks.
WebCanvas& CanvasOf(void* userData) {
    return *static_cast<WebCanvas*>(userData);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* mouse, void* userData) {
    PageEvent event;
    // Browsers report button 0 for moves too, the same number as the left button, so `kind` has to
    // be checked before `button` means anything.
    event.button = mouse->button;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            event.kind = PageEvent::Kind::MouseDown;
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            event.kind = PageEvent::Kind::MouseUp;
            break;
        default:
            event.kind = PageEvent::Kind::MouseMove;
            break;
    }
    // Releases are heard on the whole window, so that a drag ending off the canvas still ends; their
    // place is the last one known on the canvas.
    if (type != EMSCRIPTEN_EVENT_MOUSEUP) {
        event.at = Vector2{static_cast<float>(mouse->targetX), static_cast<float>(mouse->targetY)};
    }
    CanvasOf(userData).pending.push_back(event);
    // A press on the canvas selects nothing and scrolls nothing.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* touches, void* userData) {
    PageEvent::Kind kind = PageEvent::Kind::TouchMove;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        kind = PageEvent::Kind::TouchStart;
    } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        // A cancelled touch counts as ended, so a finger the browser takes away is not left down.
        kind = PageEvent::Kind::TouchEnd;
    }
    for (int i = 0; i < touches->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = touches->touches[i];
        // The list also holds fingers that did not change. With two fingers down and one moving, a
        // single TouchMove is queued, carrying the moving finger's identifier.
        if (!touch.isChanged) {
            continue;
        }
        PageEvent event;
        event.kind = kind;
        event.touch = touch.identifier;
        event.at = Vector2{static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)};
        CanvasOf(userData).pending.push_back(event);
    }
    // No scrolling, zooming or made-up mouse events from touches on the canvas.
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* key, void* userData) {
    // The browser's own shortcuts stay the browser's.
    if (key->ctrlKey || key->metaKey || key->altKey || !KeyFromPage(key->key, key->code)) {
        return EM_FALSE;
    }
    PageEvent event;
    event.kind = type == EMSCRIPTEN_EVENT_KEYDOWN ? PageEvent::Kind::KeyDown : PageEvent::Kind::KeyUp;
    event.key = key->key;
    event.code = key->code;
    event.repeat = key->repeat;
    CanvasOf(userData).pending.push_back(event);
    return EM_TRUE;
}

// Installs the callbacks, or removes them when `canvas` is null, since Emscripten drops a handler
// when given a null callback for the same target and event. Both uses go through the same calls,
// so a listener added here is also removed by Listen(nullptr). Keys are heard on the whole window,
// so the canvas does not need the focus.
void Listen(WebCanvas* canvas) {
    emscripten_set_mousedown_callback(kCanvasSelector, canvas, EM_FALSE, canvas ? &OnMouse : nullptr);
    emscripten_set_mousemove_callback(kCanvasSelector, canvas, EM_FALSE, canvas ? &OnMouse : nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, canvas, EM_FALSE,
                                    canvas ? &OnMouse : nullptr);
    emscripten_set_touchstart_callback(kCanvasSelector, canvas, EM_FALSE, canvas ? &OnTouch : nullptr);
    emscripten_set_touchmove_callback(kCanvasSelector, canvas, EM_FALSE, canvas ? &OnTouch : nullptr);
    emscripten_set_touchend_callback(kCanvasSelector, canvas, EM_FALSE, canvas ? &OnTouch : nullptr);
    emscripten_set_touchcancel_callback(kCanvasSelector, canvas, EM_FALSE, canvas ? &OnTouch : nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, canvas, EM_FALSE,
                                    canvas ? &OnKey : nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, canvas, EM_FALSE,
                                  canvas ? &OnKey : nullptr);
}

}  // namespace

// The canvas's WebGL2 context and what the page reports of it.
struct Window::Surface {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::shared_ptr<WebCanvas> canvas = std::make_shared<WebCanvas>();

    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() {
        // Runs before the members are destroyed, so no callback can reach a WebCanvas that this
        // Surface was the last to hold.
        Listen(nullptr);
        if (context != 0) {
            emscripten_webgl_destroy_context(context);
        }
    }
};

// On failure returns null with the reason in `error`; the local Surface then cleans up after
// itself. The settings are ignored, and the size comes from the canvas.
std::unique_ptr<Window> Window::Open(const WindowSettings& /*settings*/, std::string& error) {
    auto surface = std::make_unique<Surface>();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The renderer draws straight into the canvas (TakesDrawingDirectly), which needs depth then, but no
    // stencil and no multisampling.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    // A slow context, such as one rendered in software, is accepted rather than refused.
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    surface->context = emscripten_webgl_create_context(kCanvasSelector, &attributes);
    // Emscripten reports failure as zero or a negative code, so testing for zero alone would miss
    // errors.
    if (surface->context <= 0) {
        error = "this browser has no WebGL2 on the page's canvas";
        return nullptr;
    }
    if (emscripten_webgl_make_context_current(surface->context) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "the canvas's WebGL2 context cannot be made current";
        return nullptr;
    }
    surface->canvas->FollowPageSize();
    Listen(surface->canvas.get());
    return std::make_unique<Window>(Token{}, std::move(surface));
}

Window::Window(Token, std::unique_ptr<Surface> surface) : surface_(std::move(surface)) {}

// Defaulted here, where Surface is a complete type, as destroying the unique_ptr requires.
Window::~Window() = default;

void Window::MakeCurrent() const {
    emscripten_webgl_make_context_current(surface_->context);
}

// Passes the same WebCanvas that the callbacks fill, as a shared pointer rather than a reference
// into the window.
std::unique_ptr<InputSource> Window::CreateInputSource() const {
    return std::make_unique<WebCanvasInput>(surface_->canvas);
}

int Window::Width() const {
    return surface_->canvas->pixels.width;
}

int Window::Height() const {
    return surface_->canvas->pixels.height;
}

// Goes together with the depth buffer requested in Open: drawing directly into the canvas relies
// on it.
bool Window::TakesDrawingDirectly() const {
    return true;
}

// The browser shows what was drawn when the frame's callback returns.
void Window::Swap() const {}

}  // namespace engine
