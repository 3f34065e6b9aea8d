// One HTTP request of the game's. `outcome` appears when it has ended; its status is 0 when it failed below HTTP.
export class Exchange {
    outcome;
    #controller = new AbortController();

    // With a body the request is a POST of JSON. A time-out of 0 waits for ever.
    constructor(url, body, timeoutSeconds) {
        if (timeoutSeconds > 0) setTimeout(() => this.abandon(), timeoutSeconds * 1000);
        const post = body === null ? {} : { method: "POST", headers: { "Content-Type": "application/json" }, body };
        this.#run(url, { ...post, signal: this.#controller.signal });
    }

    abandon() {
        if (!this.outcome) this.#controller.abort();
    }

    async #run(url, options) {
        try {
            const response = await fetch(url, options);
            this.outcome = { status: response.status, body: await response.arrayBuffer(), failure: "" };
        } catch {
            const failure = options.signal.aborted ? "Timeout was reached" : "Couldn't connect to server";
            this.outcome = { status: 0, body: "", failure };
        }
    }
}
