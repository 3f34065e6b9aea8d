// Plays the browser build on an emulated touch phone of 390 x 844, served by the real backend: a guest's practice
// match with a card placed by touch and a pinch that places nothing, a resignation, a reload that keeps the coins,
// an e-mail sign-in typed into the page, and the leaderboard. Then, on a second phone, the Google sign-in: refused
// while the site has no client id, cancelled when its window is closed, and done with a token that a test key signed
// and the server checked against that key, published on the loopback. The provider itself is never reached: its
// window is answered by the test. Any error in the page's console fails it.
//
// Usage: node phone_test.js SERVER SITE
// The browser is the `chromium` on the PATH, or the one that TAVRIN_CHROMIUM names. When TAVRIN_SCREENSHOTS names a
// folder, a picture of each step is saved there.

"use strict";

const crypto = require("node:crypto");
const http = require("node:http");
const path = require("node:path");
const { Failure, withSite, report, until, showsSettings } = require("./site.js");

const PHONE = { width: 390, height: 844 };
const REFERENCE = { width: 1080, height: 1920 };

// The interface is laid out on a 1080 x 1920 screen scaled by the geometric mean of the two ratios, around the
// centre; these are the places the test touches, in reference pixels from the centre, y upwards.
const CANVAS_SCALE = Math.sqrt((PHONE.width / REFERENCE.width) * (PHONE.height / REFERENCE.height));
const SPOTS = {
    guest: { x: 0, y: -490 },
    emailBox: { x: 0, y: -115 },
    passwordBox: { x: 0, y: -220 },
    emailSignIn: { x: 0, y: -335 },
    practice: { x: 0, y: -183 },
    leaderboard: { x: 0, y: -686 },
    signInAtHome: { x: 0, y: -889 },
    googleSignIn: { x: 0, y: 75 },
    resign: { x: 0, y: 0 },
    home: { x: 178, y: -224 },
};

const ENERGY_YELLOW = [249, 198, 56];
// The line under the login screen's buttons that tells how a sign-in went.
const LOGIN_STATUS = { x: 0, y: -620, width: 920, height: 90 };
const CLIENT_ID = "tavrin-phone-test.apps.example";
const PROVIDER = /^https:\/\/accounts\.google\.com\//;
// The page's calendar stands at noon on one day, so that its coins before and after a reload are those of one day
// whatever the date and the hour of the run.
const GAME_DAY = new Date("2027-03-10T12:00:00Z");

// One point of energy is a tenth of the bar, which spans most of the phone's width: some 0.08 of it.
const ONE_POINT = 0.06;

function spotAt({ x, y }) {
    return { x: PHONE.width / 2 + x * CANVAS_SCALE, y: PHONE.height / 2 - y * CANVAS_SCALE };
}

function spot(name) {
    return spotAt(SPOTS[name]);
}

// A signing key of the test's own, published as the provider publishes its keys, and tokens that it signs.
class TestKeys {
    #key = crypto.generateKeyPairSync("rsa", { modulusLength: 2048 });
    #server = http.createServer((request, response) => {
        const published = { ...this.#key.publicKey.export({ format: "jwk" }), kid: "phone-test", alg: "RS256", use: "sig" };
        response.writeHead(200, { "content-type": "application/json" });
        response.end(JSON.stringify({ keys: [published] }));
    });

    async start() {
        await new Promise((resolve) => this.#server.listen(0, "127.0.0.1", resolve));
        return `http://127.0.0.1:${this.#server.address().port}/certs`;
    }

    stop() {
        this.#server.close();
    }

    token(claims) {
        const encode = (part) => Buffer.from(JSON.stringify(part)).toString("base64url");
        const signed = `${encode({ alg: "RS256", kid: "phone-test", typ: "JWT" })}.${encode(claims)}`;
        return `${signed}.${crypto.sign("sha256", Buffer.from(signed), this.#key.privateKey).toString("base64url")}`;
    }
}

class Phone {
    constructor(page, scratch, shots) {
        this.page = page;
        this.scratch = scratch;
        this.shots = shots;
        this.step = 0;
        this.problems = [];
        this.lines = [];
        page.on("console", (message) => {
            this.lines.push(message.text());
            if (message.type() === "error")
                this.problems.push(`console: ${message.text()}`);
        });
        page.on("pageerror", (error) => this.problems.push(`page: ${error}`));
    }

    async tap(name) {
        const { x, y } = spot(name);
        await this.page.touchscreen.tap(x, y);
    }

    // Waits for a line of the game's log that is written after this call.
    async logged(text, timeoutSeconds = 30) {
        const from = this.lines.length;
        const deadline = Date.now() + timeoutSeconds * 1000;
        while (!this.lines.slice(from).some((line) => line.includes(text))) {
            if (Date.now() > deadline)
                throw new Failure(`the game did not log "${text}" within ${timeoutSeconds} s; its last lines:\n${this.lines.slice(-8).join("\n")}`);
            await this.wait(0.1);
        }
    }

    async wait(seconds) {
        await this.page.waitForTimeout(seconds * 1000);
    }

    async picture(name) {
        if (this.shots)
            await this.page.screenshot({ path: path.join(this.shots, `${String(++this.step).padStart(2, "0")}-${name}.png`) });
    }

    // The share of the bottom strip that the energy bar fills with its yellow, from 0 to 1.
    async energyShare() {
        const strip = { x: 0, y: Math.round(PHONE.height * 0.94), width: PHONE.width, height: Math.round(PHONE.height * 0.06) };
        const png = await this.page.screenshot({ clip: strip, scale: "css" });
        return this.scratch.evaluate(async ({ data, colour }) => {
            const picture = new Image();
            picture.src = `data:image/png;base64,${data}`;
            await picture.decode();
            const canvas = document.createElement("canvas");
            [canvas.width, canvas.height] = [picture.width, picture.height];
            const context = canvas.getContext("2d");
            context.drawImage(picture, 0, 0);
            const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
            let best = 0;
            for (let y = 0; y < canvas.height; ++y) {
                let yellow = 0;
                for (let x = 0; x < canvas.width; ++x) {
                    const at = (y * canvas.width + x) * 4;
                    if ([0, 1, 2].every((c) => Math.abs(pixels[at + c] - colour[c]) <= 20))
                        ++yellow;
                }
                best = Math.max(best, yellow);
            }
            return best / canvas.width;
        }, { data: png.toString("base64"), colour: ENERGY_YELLOW });
    }

    // A picture of a region given in reference pixels from the centre, y upwards.
    async region({ x, y, width, height }) {
        const clip = {
            x: PHONE.width / 2 + (x - width / 2) * CANVAS_SCALE,
            y: PHONE.height / 2 - (y + height / 2) * CANVAS_SCALE,
            width: width * CANVAS_SCALE,
            height: height * CANVAS_SCALE,
        };
        return this.page.screenshot({ clip, scale: "css" });
    }

    // The states of the page's sound contexts, which the test's own script counts as they are made.
    async soundStates() {
        return this.page.evaluate(() => window.madeSoundContexts.map((context) => context.state));
    }

    // What the page's input element for the box being edited asks of the on-screen keyboard.
    async entryKind() {
        return this.page.evaluate(() => {
            const input = document.querySelector("#entry input");
            return input && { type: input.type, inputmode: input.getAttribute("inputmode") };
        });
    }

    async stored(name) {
        return this.page.evaluate((key) => localStorage.getItem(key), `tavrin-arena/${name}`);
    }

    // The stored preferences, as an object of keys and values.
    async preferences() {
        const { entries } = JSON.parse((await this.stored("preferences.json")) ?? '{"entries": []}');
        return Object.fromEntries(entries.map(({ key, value }) => [key, value]));
    }

    async answerTo(endpoint, action) {
        const response = await this.page.waitForResponse((r) => r.url().endsWith(`/api/${endpoint}`), { timeout: 20000 });
        await action;
        return { status: response.status(), body: await response.json() };
    }

    async pinch(centre) {
        const cdp = await this.page.context().newCDPSession(this.page);
        const fingers = (gap) => [
            { x: centre.x - gap, y: centre.y, id: 0 },
            { x: centre.x + gap, y: centre.y, id: 1 },
        ];
        await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers(30) });
        for (let gap = 35; gap <= 110; gap += 5) {
            await this.wait(0.03);
            await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: fingers(gap) });
        }
        await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
        await cdp.detach();
    }
}

async function waitForGame(phone) {
    await phone.page.waitForFunction(() => document.querySelector("#cover")?.hidden === true, null, { timeout: 60000 });
    await phone.wait(1);
}

function coinsIn(profileText) {
    if (!profileText)
        throw new Failure("no profile is stored");
    return JSON.parse(profileText).coins;
}

async function play(phone, address) {
    const { page } = phone;
    await page.addInitScript(() => {
        window.madeSoundContexts = [];
        const Made = window.AudioContext;
        window.AudioContext = class extends Made {
            constructor(...options) {
                super(...options);
                window.madeSoundContexts.push(this);
            }
        };
    });
    await page.goto(address);
    await waitForGame(phone);
    await phone.picture("login");
    if ((await phone.soundStates()).includes("running"))
        throw new Failure("the sound started before the first touch");

    await phone.tap("guest");
    await phone.wait(1);
    await phone.picture("home");
    if (!(await phone.soundStates()).includes("running"))
        throw new Failure(`the first touch did not start the sound: ${await phone.soundStates()}`);
    const started = phone.logged("Game started!", 120);
    await phone.tap("practice");
    await started;
    await phone.picture("match-started");

    // A card chosen, then a tile of the Blue home rows at the bottom of the board, through the tutorial's hint. The bar
    // refills all the while, by the game's clock, which a busy machine slows: how fast is measured in this run, and the
    // card's cost is looked for below where the bar would have gone unspent. It eases down over a few frames.
    const firstRead = await phone.energyShare();
    const firstAt = Date.now();
    await phone.wait(1);
    await page.touchscreen.tap(PHONE.width * 0.14, PHONE.height * 0.905);
    await phone.wait(0.3);
    const beforePlay = await phone.energyShare();
    const beforeAt = Date.now();
    const refill = Math.max(0, beforePlay - firstRead) / (beforeAt - firstAt);
    await page.touchscreen.tap(PHONE.width / 2, PHONE.height * 0.79);
    let afterPlay = beforePlay;
    let unspent = beforePlay;
    try {
        await until("the card's energy spent", async () => {
            afterPlay = await phone.energyShare();
            unspent = beforePlay + refill * (Date.now() - beforeAt);
            return afterPlay <= unspent - ONE_POINT;
        }, 3);
    } catch (error) {
        throw new Failure(`placing a card spent no energy: the bar went from ${beforePlay} to ${afterPlay}, where unspent it would be ${unspent}`);
    }
    await phone.picture("card-placed");

    // A card chosen, then a pinch on the board: the view zooms, and nothing is placed.
    await page.touchscreen.tap(PHONE.width * 0.38, PHONE.height * 0.905);
    await phone.wait(0.3);
    const beforePinch = await phone.energyShare();
    await phone.pinch({ x: PHONE.width / 2, y: PHONE.height * 0.6 });
    await phone.wait(0.5);
    await phone.picture("after-pinch");
    const afterPinch = await phone.energyShare();
    if (afterPinch < beforePinch - ONE_POINT / 2)
        throw new Failure(`a pinch spent energy: the bar went from ${beforePinch} to ${afterPinch}`);
    const view = await page.evaluate(() => [visualViewport.scale, scrollX, scrollY, getSelection().toString()]);
    if (view[0] !== 1 || view[1] !== 0 || view[2] !== 0 || view[3] !== "")
        throw new Failure(`the page itself zoomed, scrolled or selected: ${JSON.stringify(view)}`);

    const coinsBefore = coinsIn(await phone.stored("profile.json"));
    await page.touchscreen.tap(PHONE.width - 24, 22);
    await until("the settings", () => showsSettings(page, spotAt));
    await phone.picture("settings");
    await phone.tap("resign");
    const coinsAfter = await until("the lost match's save", async () => {
        const coins = coinsIn(await phone.stored("profile.json"));
        return coins !== coinsBefore && coins;
    }, 20);
    await phone.picture("game-over");
    if (!(coinsAfter > coinsBefore))
        throw new Failure(`a lost match paid no coins: ${coinsBefore} before, ${coinsAfter} after`);
    await phone.tap("home");
    await phone.wait(1);

    await page.reload();
    await waitForGame(phone);
    await phone.picture("reloaded");
    const coinsReloaded = coinsIn(await phone.stored("profile.json"));
    if (coinsReloaded !== coinsAfter)
        throw new Failure(`the coins were ${coinsAfter} before the reload and ${coinsReloaded} after it`);
    const bonusDay = JSON.parse(await phone.stored("profile.json")).lastLoginDay;
    if (bonusDay !== "20270310")
        throw new Failure(`the daily bonus was paid on ${bonusDay}, not on the page's own day`);

    // Home screen, since the guest chose a mode before; its sign-in button leads to the login screen.
    await phone.tap("signInAtHome");
    await phone.wait(1);
    await phone.tap("emailBox");
    await phone.wait(0.3);
    const emailKind = await phone.entryKind();
    if (emailKind?.inputmode !== "email" || emailKind.type !== "text")
        throw new Failure(`the e-mail box asked for the keyboard ${JSON.stringify(emailKind)}`);
    // The box holds 64 characters, also of those that the page counts twice, such as emoji.
    await page.keyboard.type("😀".repeat(70));
    const held = await page.evaluate(() => [...(document.querySelector("#entry input")?.value ?? "")].length);
    if (held !== 64)
        throw new Failure(`the e-mail box held ${held} of 70 emoji, where it takes 64 characters`);
    await page.keyboard.press("ControlOrMeta+A");
    await page.keyboard.press("Backspace");
    // The on-screen keyboard takes the lower part of the screen while the address is typed.
    await page.setViewportSize({ width: PHONE.width, height: 480 });
    await phone.wait(0.5);
    await page.keyboard.type("phone.player@example.com");
    await phone.picture("keyboard-open");
    await page.setViewportSize(PHONE);
    await phone.wait(0.5);
    const typed = await page.evaluate(() => document.querySelector("#entry input")?.value);
    if (typed !== "phone.player@example.com")
        throw new Failure(`after the keyboard closed the e-mail box held "${typed}"`);
    await phone.tap("passwordBox");
    await phone.wait(0.3);
    if ((await phone.entryKind())?.type !== "password")
        throw new Failure(`the password box asked for the keyboard ${JSON.stringify(await phone.entryKind())}`);
    await page.keyboard.type("correct horse");
    await phone.picture("typed");
    const signIn = await phone.answerTo("email-auth.php", phone.tap("emailSignIn"));
    if (signIn.status !== 200 || !signIn.body.ok || !/^phoneplayer/i.test(signIn.body.name))
        throw new Failure(`the e-mail sign-in was refused: ${JSON.stringify(signIn.body)}`);
    await phone.wait(1.5);
    await phone.picture("signed-in");
    const preferences = await phone.preferences();
    if (preferences.tv_mode !== "email")
        throw new Failure(`after signing in the stored mode is ${preferences.tv_mode}`);

    const board = await phone.answerTo("leaderboard.php", phone.tap("leaderboard"));
    if (board.status !== 200 || !board.body.ok)
        throw new Failure(`the leaderboard was refused: ${JSON.stringify(board.body)}`);
    await phone.wait(1);
    await phone.picture("leaderboard");
}

// Waits until a region's picture is, or is no longer, the one given.
async function regionBecomes(phone, region, picture, same, what) {
    const deadline = Date.now() + 20000;
    while ((await phone.region(region)).equals(picture) !== same) {
        if (Date.now() > deadline)
            throw new Failure(what);
        await phone.wait(0.2);
    }
}

// A fresh phone at the login screen: Google sign-in refused without a client id, then cancelled, then done.
async function signInWithGoogle(phone, address, keys, context) {
    const { page } = phone;
    const foreign = [];
    context.on("request", (request) => {
        if (!request.url().startsWith(address) && !/^(data|blob):/.test(request.url()))
            foreign.push(request.url());
    });

    await page.goto(address);
    await waitForGame(phone);
    const quiet = await phone.region(LOGIN_STATUS);
    await phone.tap("googleSignIn");
    await regionBecomes(phone, LOGIN_STATUS, quiet, false, "a site without a client id gave no reason for refusing");
    await phone.picture("google-not-set-up");
    if (foreign.length > 0)
        throw new Failure(`the page reached another origin before any sign-in could begin: ${foreign.join(", ")}`);

    // From here the site names a client id, and the provider's window is answered here: closed, then signed in.
    await context.route(`${address}settings.json`,
                        (route) => route.fulfill({ json: { "google-client-id": CLIENT_ID } }));
    let answer = () => "<script>close()</script>";
    await context.route(PROVIDER, (route) => {
        const asked = new URL(route.request().url());
        if (asked.searchParams.get("client_id") !== CLIENT_ID)
            throw new Failure(`the provider was asked for client ${asked.searchParams.get("client_id")}`);
        route.fulfill({ contentType: "text/html", body: answer(asked.searchParams) });
    });
    await page.reload();
    await waitForGame(phone);
    await phone.tap("googleSignIn");
    await phone.wait(0.3);
    await regionBecomes(phone, LOGIN_STATUS, quiet, true, "closing the sign-in window did not cancel the sign-in");

    const now = Math.floor(Date.now() / 1000);
    answer = (asked) => {
        const token = keys.token({ iss: "https://accounts.google.com", aud: CLIENT_ID, sub: "phone-test-subject",
                                   name: "Pocket Ace", iat: now, exp: now + 600, nonce: asked.get("nonce") });
        const back = `${asked.get("redirect_uri")}#${new URLSearchParams({ state: asked.get("state"), id_token: token })}`;
        return `<script>location.replace(${JSON.stringify(back)})</script>`;
    };
    const signIn = await phone.answerTo("auth.php", phone.tap("googleSignIn"));
    if (signIn.status !== 200 || !signIn.body.ok)
        throw new Failure(`the Google sign-in was refused: ${JSON.stringify(signIn.body)}`);
    await phone.wait(1.5);
    await phone.picture("google-signed-in");
    const preferences = await phone.preferences();
    if (preferences.tv_mode !== "google" || !preferences.tv_session)
        throw new Failure(`after the Google sign-in the stored mode is ${preferences.tv_mode}`);
    if (!foreign.every((url) => PROVIDER.test(url)))
        throw new Failure(`the page reached another origin than the provider: ${foreign.join(", ")}`);
}

async function main() {
    const keys = new TestKeys();
    try {
        await withSite(async () => ["--google-client-id", CLIENT_ID, "--google-keys", await keys.start()],
                       async (browser, address) => {
            const phones = [];
            for (const road of [play, signInWithGoogle]) {
                const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: 2, isMobile: true,
                                                           hasTouch: true, timezoneId: "UTC" });
                await context.clock.setFixedTime(GAME_DAY);
                const phone = new Phone(await context.newPage(), await context.newPage(), process.env.TAVRIN_SCREENSHOTS);
                phone.step = phones.length * 50;
                phones.push(phone);
                await road(phone, address, keys, context);
                await context.close();
            }
            const problems = phones.flatMap((phone) => phone.problems);
            if (problems.length > 0)
                throw new Failure(`the page reported errors:\n${problems.join("\n")}`);
        });
    } finally {
        keys.stop();
    }
    console.log("the phone played, signed in by e-mail and by Google, kept its coins and showed the leaderboard");
}

report(main());
