// More than this costs a phone much and shows little.
const MaxPixelRatio = 2;

// The canvas, kept at the window's size, and the conversion between the page's pixels and its own.
export class Surface {
    ratio = 1;
    #canvas;
    #insets = getComputedStyle(document.querySelector("#safe-area"));
    #fitted = "";

    constructor(canvas) {
        this.#canvas = canvas;
    }

    // Returns the size and the safe area's insets in the canvas's pixels, or null when they are as they were.
    fit() {
        this.ratio = Math.min(devicePixelRatio, MaxPixelRatio);
        const pixels = (length) => Math.round(parseFloat(length) * this.ratio);
        const measures = {
            width: pixels(this.#canvas.clientWidth),
            height: pixels(this.#canvas.clientHeight),
            left: pixels(this.#insets.paddingLeft),
            top: pixels(this.#insets.paddingTop),
            right: pixels(this.#insets.paddingRight),
            bottom: pixels(this.#insets.paddingBottom),
        };
        const summary = JSON.stringify([measures, this.ratio]);
        if (summary === this.#fitted) return null;
        this.#fitted = summary;
        this.#canvas.width = measures.width;
        this.#canvas.height = measures.height;
        return measures;
    }

    // Where a mouse event or a touch lies on the canvas, which a phone shifts to show a box above its keyboard.
    locate({ clientX, clientY }) {
        const { left, top } = this.#canvas.getBoundingClientRect();
        return [(clientX - left) * this.ratio, (clientY - top) * this.ratio];
    }
}
