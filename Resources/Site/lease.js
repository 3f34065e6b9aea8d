// Lets tabs of the game in one browser take turns with its stored files: the tab that holds them writes them, and the
// others may read them but not write, until one of them takes them over. Which tab holds them is kept in local storage
// beside the files, and the holder lets go by writing the name of the tab that asked. A browser hands on one tab's
// writes to the others in the order that it made them, so the new holder hears of it only after the holder's last
// save, and reads that. A tab that does not answer is taken from after a wait: a tab that answers nothing writes
// nothing, and the holder asks local storage before each write.
const HolderKey = "tavrin-arena:holder";
const WantedKey = "tavrin-arena:wanted";
const PingKey = "tavrin-arena:ping";
const PongKey = "tavrin-arena:pong";

// A holder that runs answers within a few milliseconds, and even a slow phone within this.
const AnswerWaitMs = 1000;
// A tab that has not let go by then is frozen, hung or gone.
const HandoverWaitMs = 3000;

function newName() {
    return `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}`;
}

export class Lease {
    #me = newName();
    // Run just before this tab lets another have the files, while its writes still go through.
    beforeLettingGo = () => {};
    #asking = false;
    // Local storage that cannot be had or that refuses to write keeps nothing to share.
    #unshared = false;

    // Holds the files unless a live tab holds them already.
    async start() {
        try {
            await this.#claim();
        } catch {
            this.#unshared = true;
        }
    }

    async #claim() {
        addEventListener("storage", (event) => this.#heard(event));
        // Closing or reloading the tab lets the next one hold the files at once.
        addEventListener("pagehide", () => {
            if (!this.#unshared && this.held) localStorage.removeItem(HolderKey);
        });
        addEventListener("pageshow", (event) => {
            if (event.persisted && !localStorage.getItem(HolderKey)) this.#hold();
        });
        const holder = localStorage.getItem(HolderKey);
        if (!holder || !(await this.#answers(holder))) this.#hold();
    }

    get held() {
        try {
            return this.#unshared || localStorage.getItem(HolderKey) === this.#me;
        } catch {
            return true;
        }
    }

    // "free" once the tab that held the files has closed and no other has taken them: tabs cannot take them at once
    // without two of them believing for a moment that they hold them, so the player is told and takes them here.
    get state() {
        if (this.held) return "held";
        if (this.#asking) return "asked";
        return localStorage.getItem(HolderKey) ? "elsewhere" : "free";
    }

    take() {
        const state = this.state;
        if (state !== "elsewhere" && state !== "free") return;
        if (!localStorage.getItem(HolderKey)) return this.#hold();
        this.#asking = true;
        // A new text for every request, since a storage event tells only of a change.
        localStorage.setItem(WantedKey, `${this.#me} ${newName()}`);
        setTimeout(() => {
            if (this.#asking) this.#hold();
        }, HandoverWaitMs);
    }

    #hold() {
        try {
            localStorage.setItem(HolderKey, this.#me);
        } catch {
            this.#unshared = true;
        }
        this.#asking = false;
    }

    // Runs between the game's frames, so no save of this tab is under way when it lets go.
    #heard(event) {
        if (this.#unshared || event.storageArea !== localStorage || !event.newValue) return;
        const asker = event.key === WantedKey && event.newValue.split(" ")[0];
        if (asker && asker !== this.#me && this.held) {
            this.beforeLettingGo();
            localStorage.setItem(HolderKey, asker);
        } else if (event.key === PingKey && this.held) localStorage.setItem(PongKey, event.newValue);
        else if (event.key === HolderKey && event.newValue === this.#me) this.#asking = false;
    }

    // Whether the tab named holder runs and still holds the files: a tab that was closed without a word, or that the
    // phone has frozen, does not answer.
    #answers(holder) {
        const question = newName();
        return new Promise((resolve) => {
            const listen = (event) => {
                if (event.key === PongKey && event.newValue === question) settle(true);
            };
            const settle = (answered) => {
                removeEventListener("storage", listen);
                clearTimeout(timer);
                resolve(answered && localStorage.getItem(HolderKey) === holder);
            };
            const timer = setTimeout(() => settle(false), AnswerWaitMs);
            addEventListener("storage", listen);
            localStorage.setItem(PingKey, question);
        });
    }
}
