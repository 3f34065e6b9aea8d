import { Exchange } from "./exchange.js";
import { Keyboard } from "./keyboard.js";
import { Lease } from "./lease.js";
import { followPointers } from "./pointers.js";
import { SignIn } from "./sign-in.js";
import { Surface } from "./surface.js";

const GameFont = "Fonts/Baloo2-ExtraBold.ttf";

// Hosts the game: runs its frames, feeds it the browser's events, and does for it what only a page can.
// The other side is Hosts/Web.
export class Page {
    keyboard;
    #game;
    #graphics;
    #files;
    #onCrash;
    #surface;
    #lease = new Lease();
    #restoring = document.querySelector("#restoring");
    #signIn = new SignIn({
        onCredential: (token) => this.#tellAuthBridge("OnGoogleCredential", token),
        onError: (text) => this.#tellAuthBridge("OnGoogleError", text),
    });
    #lastFrameTime = 0;
    #hasCrashed = false;

    constructor(game, graphics, files, onCrash) {
        this.#game = game;
        this.#graphics = graphics;
        this.#files = files;
        this.#onCrash = onCrash;
        this.#surface = new Surface(graphics.canvas);
        this.keyboard = new Keyboard(game, this.#surface);
    }

    // The game starts once it knows whether this tab or another one holds the stored files.
    async start() {
        await this.#lease.start();
        const canvas = this.#graphics.canvas;
        document.fonts.add(new FontFace("Game", this.resource(GameFont)));
        this.#guard(() => this.#game.start(this, this.#surface.fit()));
        this.#lease.beforeLettingGo = () => this.#guard(() => this.#game.lettingGo());
        followPointers(this.#game, canvas, this.#surface, () => this.#handleGesture());
        document.addEventListener("visibilitychange", () => {
            this.#updateSound();
            if (document.visibilityState === "visible")
                this.#guard(() => this.#game.cameToFront());
        });
        // The browser's own question is all that a page may ask as it is left; the game tries once more first.
        addEventListener("beforeunload", (event) => {
            if (!this.#hasCrashed && this.#game.keepsUnsavedProgress()) event.preventDefault();
        });
        canvas.addEventListener("webglcontextlost", (event) => {
            event.preventDefault(); // Asks for the context back.
            this.#game.loseGraphics();
            this.#restoring.hidden = false;
        });
        this.#lastFrameTime = performance.now();
        this.#animate(this.#lastFrameTime);
    }

    // What the game calls.

    setting(name) {
        return String(this.#files.settings[name] ?? "");
    }

    resource(path) {
        return this.#files.bytes.get(path);
    }

    // A tab that does not hold the files writes nothing. A write refused for want of room says so.
    callStorage(method, ...values) {
        try {
            if (method !== "getItem" && !this.#lease.held) throw new Error("the game is open in another tab");
            return { result: localStorage[method](...values) };
        } catch (error) {
            return { failure: String(error), full: error?.name === "QuotaExceededError" };
        }
    }

    leaseState() {
        return this.#lease.state;
    }

    takeLease() {
        this.#lease.take();
    }

    send(url, body, timeoutSeconds) {
        return new Exchange(url, body, timeoutSeconds);
    }

    openUrl(url) {
        open(url, "_blank", "noopener");
    }

    signIn() {
        this.#signIn.begin(this.setting("google-client-id"));
    }

    // A hidden tab gets no animation frames, and the engine caps the long one that follows, so a match waits.
    #animate(time) {
        this.#guard(() => {
            requestAnimationFrame((next) => this.#animate(next));
            const resized = this.#surface.fit();
            if (resized) this.#game.resize(resized);
            this.#runFrame(time);
            if (!this.#graphics.isContextLost()) this.#draw();
        });
    }

    // The first picture after a lost context ends the notice that it is being restored.
    #draw() {
        this.#game.draw();
        if (!this.#restoring.hidden) this.#restoring.hidden = true;
    }

    #runFrame(time) {
        const elapsed = Math.max(time - this.#lastFrameTime, 0);
        this.#lastFrameTime += elapsed;
        this.#game.frame(elapsed / 1000);
    }

    // A phone opens its keyboard, a window or its speakers only from inside the handler of a touch, so the game gets a
    // frame there in which to ask.
    #handleGesture() {
        this.#guard(() => this.#runFrame(performance.now()));
        this.#updateSound();
    }

    #updateSound() {
        const sound = this.#game.audioContext();
        if (document.hidden || this.#hasCrashed) sound?.suspend();
        else sound?.resume();
    }

    // Deferred, because the game may be in the middle of the frame that asked.
    #tellAuthBridge(entry, text) {
        queueMicrotask(() => this.#guard(() => this.#game.sendMessage("AuthBridge", entry, text)));
    }

    // After an error the game's state cannot be trusted, so it is not run again.
    #guard(action) {
        if (this.#hasCrashed) return;
        try {
            action();
        } catch (error) {
            this.#hasCrashed = true;
            this.#updateSound();
            this.#onCrash(error);
        }
    }
}
