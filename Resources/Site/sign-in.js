const Provider = "https://accounts.google.com/o/oauth2/v2/auth";
const ReturnPage = "signed-in.html";
const WatchMilliseconds = 500;

function randomText() {
    return crypto.getRandomValues(new Uint32Array(4)).join("-");
}

// Google's OpenID Connect sign-in, in a window of its own, so that none of the provider's code runs in this page.
// The provider sends that window on to the return page, which passes the answer back here.
export class SignIn {
    #onCredential;
    #onError;
    #answers = new BroadcastChannel("tavrin-sign-in");
    #state = null; // Ties an answer to the attempt that asked for it.
    #watch;

    constructor({ onCredential, onError }) {
        this.#onCredential = onCredential;
        this.#onError = onError;
        this.#answers.onmessage = ({ data }) => this.#finish(new URLSearchParams(data));
    }

    // Must be called while the browser handles a tap, or the window is blocked.
    begin(clientId) {
        if (!clientId) return this.#onError("Google sign-in is not set up on this site.");
        this.#state = randomText();
        const query = new URLSearchParams({
            client_id: clientId,
            redirect_uri: new URL(ReturnPage, location.href),
            response_type: "id_token",
            scope: "openid profile",
            prompt: "select_account",
            state: this.#state,
            nonce: randomText(),
        });
        const prompt = open(`${Provider}?${query}`, "tavrin-sign-in", "popup,width=480,height=640");
        if (!prompt) return this.#onError("the browser blocked the sign-in window.");
        this.#watchUntilClosed(prompt);
    }

    // An answer is still taken afterwards: a window that the provider has cut off from this page looks closed too.
    #watchUntilClosed(prompt) {
        clearInterval(this.#watch);
        this.#watch = setInterval(() => {
            if (!prompt.closed) return;
            clearInterval(this.#watch);
            this.#onError("cancelled");
        }, WatchMilliseconds);
    }

    #finish(answer) {
        if (!this.#state || answer.get("state") !== this.#state) return;
        this.#state = null;
        clearInterval(this.#watch);
        const error = answer.get("error") ?? "Google sent no identity.";
        if (answer.has("id_token")) this.#onCredential(answer.get("id_token"));
        else this.#onError(error === "access_denied" ? "cancelled" : error);
    }
}
