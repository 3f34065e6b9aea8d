// The size of the game's type in an input box, as a share of the box's height.
const TypeSize = 0.37;

// An e-mail box is a text element, since one of type "email" does not tell where its caret is.
const Kinds = {
    text: { type: "text", autocomplete: "off" },
    email: { type: "text", inputmode: "email", autocomplete: "email" },
    password: { type: "password", autocomplete: "current-password" },
};
const AsTyped = { autocapitalize: "off", autocorrect: "off", spellcheck: "false", enterkeyhint: "done" };

// A real input element over the box that the game is editing. It brings up the on-screen keyboard, does the editing
// with all of the browser's means, and tells the game its whole text after each change.
export class Keyboard {
    #game;
    #surface;
    #frame = document.querySelector("#entry");
    #input = null;
    #limit = 0;

    constructor(game, surface) {
        this.#game = game;
        this.#surface = surface;
        // Cutting the text while a composition is under way would break it; it is cut once the composition ends.
        this.#frame.addEventListener("input", ({ isComposing }) => {
            if (!isComposing) this.#keepToLimit();
            this.#report();
        });
        this.#frame.addEventListener("compositionend", () => {
            this.#keepToLimit();
            this.#report();
        });
        document.addEventListener("selectionchange", () => this.#report());
        this.#frame.addEventListener("keydown", ({ key, isComposing }) => {
            if (!isComposing && (key === "Enter" || key === "Escape")) game.finishText();
        });
        // The keyboard was put away. Leaving for another app, say to copy a password, keeps the box open.
        this.#frame.addEventListener("focusout", ({ target }) => {
            if (target === this.#input && document.hasFocus()) game.finishText();
        });
    }

    place(...boxInCanvasPixels) {
        const [left, top, width, height] = boxInCanvasPixels.map((length) => length / this.#surface.ratio);
        for (const [name, length] of Object.entries({ left, top, width, height, fontSize: height * TypeSize }))
            this.#frame.style[name] = `${length}px`;
    }

    // Each box gets a new element, since phones change the kind of keyboard only when the focus moves.
    open(text, kind, limit) {
        const previous = this.#input;
        const input = (this.#input = document.createElement("input"));
        for (const [name, value] of Object.entries({ ...AsTyped, ...Kinds[kind] })) input.setAttribute(name, value);
        // The element's own maxLength would count UTF-16 units, two for an emoji, and the game counts characters.
        this.#limit = limit;
        input.value = text;
        this.#frame.hidden = false;
        this.#frame.append(input);
        input.focus();
        previous?.remove();
        this.#report();
    }

    close() {
        const input = this.#input;
        this.#input = null;
        input?.blur();
        input?.remove();
        this.#frame.hidden = true;
    }

    // What goes over the limit is taken back from just before the caret, where it was typed or pasted.
    #keepToLimit() {
        const input = this.#input;
        const characters = [...(input?.value ?? "")];
        const excess = characters.length - this.#limit;
        if (!input || this.#limit <= 0 || excess <= 0) return;
        const caret = [...input.value.slice(0, input.selectionEnd)].length;
        const from = Math.max(caret - excess, 0);
        characters.splice(from, excess);
        input.value = characters.join("");
        const at = characters.slice(0, from).join("").length;
        input.setSelectionRange(at, at);
    }

    #report() {
        if (!this.#input) return;
        const { value, selectionEnd } = this.#input;
        this.#game.replaceText(value, [...value.slice(0, selectionEnd)].length);
    }
}
