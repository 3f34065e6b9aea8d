const LeftButton = 0;
const PixelsPerLine = 40;

// Passes touches, the mouse and the wheel on to the game, and keeps them from scrolling, zooming or selecting the page.
// `onGesture` is called inside the handler of each press and release.
export function followPointers(game, canvas, surface, onGesture) {
    const { move, press, release, cancel } = game.Action;

    // Claiming a touch also stops the browser from echoing it as a mouse click.
    function claim(type, handle = () => {}) {
        const listener = (event) => {
            if (event.cancelable) event.preventDefault();
            handle(event);
        };
        canvas.addEventListener(type, listener, { passive: false });
    }

    const touchActions = { touchstart: press, touchmove: move, touchend: release, touchcancel: cancel };
    for (const [type, action] of Object.entries(touchActions)) {
        claim(type, (event) => {
            for (const touch of event.changedTouches) game.finger(action, ...surface.locate(touch), touch.identifier);
            if (action !== move) onGesture();
        });
    }

    function mouseButton(action, event) {
        if (event.button !== LeftButton) return;
        game.mouse(action, ...surface.locate(event));
        onGesture();
    }
    claim("mousedown", (event) => mouseButton(press, event));
    // A drag goes on outside the canvas, and outside the window.
    addEventListener("mouseup", (event) => mouseButton(release, event));
    addEventListener("mousemove", (event) => game.mouse(move, ...surface.locate(event)));
    claim("mouseleave", (event) => event.buttons === 0 && game.mouse(cancel, ...surface.locate(event)));

    claim("wheel", (event) => {
        const delta = event.deltaY;
        game.wheel(event.deltaMode === WheelEvent.DOM_DELTA_PIXEL ? -delta / PixelsPerLine : -delta);
    });
    claim("contextmenu");
    claim("gesturestart");
}
