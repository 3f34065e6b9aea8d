// What the browser tests share: the real backend serving the browser build, and a browser to open it in.

"use strict";

const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { chromium } = require("playwright-core");

class Failure extends Error {}

function findChromium() {
    if (process.env.TAVRIN_CHROMIUM)
        return process.env.TAVRIN_CHROMIUM;
    for (const folder of (process.env.PATH ?? "").split(path.delimiter)) {
        const candidate = path.join(folder, "chromium");
        if (fs.existsSync(candidate))
            return candidate;
    }
    throw new Failure("no chromium on the PATH; name one in TAVRIN_CHROMIUM");
}

// The backend on a free port of the loopback, with a database of its own in `folder`.
async function startServer(program, site, folder, flags = []) {
    const server = spawn(program, ["--listen", "127.0.0.1:0", "--database", path.join(folder, "test.db"), "--site", site,
                                   ...flags],
                         { stdio: ["ignore", "pipe", "pipe"] });
    let log = "";
    const address = await new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Failure(`the server did not start:\n${log}`)), 20000);
        const read = (chunk) => {
            log += chunk;
            const found = /listening on (http:\/\/\S+)/.exec(log);
            if (found) {
                clearTimeout(timer);
                resolve(found[1]);
            }
        };
        server.stdout.on("data", read);
        server.stderr.on("data", read);
        server.on("exit", (code) => reject(new Failure(`the server stopped with ${code}:\n${log}`)));
    });
    return { server, address: address.replace(/\/?$/, "/") };
}

// Runs `body(browser, address, folder)` with the server and a browser started, and tears both down after it.
// Usage of the calling script: node SCRIPT SERVER SITE.
async function withSite(serverFlags, body) {
    const [program, site] = process.argv.slice(2);
    if (!program || !site)
        throw new Failure(`usage: node ${path.basename(process.argv[1])} SERVER SITE`);
    for (const needed of [program, path.join(site, "index.html")]) {
        if (!fs.existsSync(needed))
            throw new Failure(`${needed} is not built: the browser tests drive the optimised server and the browser build`);
    }
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tavrin-site-"));
    const { server, address } = await startServer(program, site, folder, await serverFlags());
    const browser = await chromium.launch({
        executablePath: findChromium(),
        // As on a phone, a page may start its sound only from a touch.
        args: ["--autoplay-policy=user-gesture-required", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--no-first-run"],
    });
    try {
        await body(browser, address, folder);
    } finally {
        await browser.close();
        server.kill("SIGTERM");
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

// Runs `measure(pixels, width, height, argument)` in the page on the RGBA pixels of a PNG picture, and returns what it
// returns. It is sent as its source, so it may use nothing but its arguments.
async function measurePicture(page, png, measure, argument) {
    return page.evaluate(async ([data, measureText, value]) => {
        const image = new Image();
        image.src = `data:image/png;base64,${data}`;
        await image.decode();
        const canvas = new OffscreenCanvas(image.width, image.height);
        const drawing = canvas.getContext("2d");
        drawing.drawImage(image, 0, 0);
        const pixels = drawing.getImageData(0, 0, image.width, image.height).data;
        return new Function(`return ${measureText};`)()(pixels, image.width, image.height, value);
    }, [png.toString("base64"), measure.toString(), argument]);
}

// Where in a PNG picture the rows begin and end that hold at least `least` pixels passing `test`, an expression of
// r, g and b: from the top, in the picture's pixels; null where there is none.
function rowsOf(page, png, test, least = 3) {
    return measurePicture(page, png, (pixels, width, height, [testText, atLeast]) => {
        const matches = new Function("r", "g", "b", `return ${testText};`);
        let [first, last] = [null, null];
        for (let y = 0; y < height; ++y) {
            let count = 0;
            for (let x = 0; x < width; ++x) {
                const at = (y * width + x) * 4;
                count += matches(pixels[at], pixels[at + 1], pixels[at + 2]) ? 1 : 0;
            }
            if (count >= atLeast) {
                first ??= y;
                last = y;
            }
        }
        return first === null ? null : { first, last };
    }, [test, least]);
}

// A test for `rowsOf`: a colour as blending and the picture's compression leave it.
function near([r, g, b], by = 20) {
    return `Math.abs(r - ${r}) <= ${by} && Math.abs(g - ${g}) <= ${by} && Math.abs(b - ${b}) <= ${by}`;
}

// Waits for `condition()` to give something true, asking again every tenth of a second, and returns what it gave: a
// slow machine takes longer, and never fails for it.
async function until(what, condition, seconds = 60) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
        const value = await condition();
        if (value)
            return value;
        if (Date.now() > deadline)
            throw new Failure(`${what} did not happen within ${seconds} s`);
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
}

// The colour [r, g, b] of the page's pixel at a point in CSS pixels.
async function colourAt(page, { x, y }) {
    const png = await page.screenshot({ clip: { x: Math.round(x), y: Math.round(y), width: 1, height: 1 }, scale: "css" });
    return measurePicture(page, png, (pixels) => [pixels[0], pixels[1], pixels[2]]);
}

// Whether the settings stand over the match: the red RESIGN under the blue sound button, each seen beside its label,
// where a red tile of the board lacks the blue above it. `toPage` turns reference pixels from the centre, y upwards,
// into the page's.
async function showsSettings(page, toPage) {
    const [r, g, b] = await colourAt(page, toPage({ x: -180, y: 0 }));
    const [sr, , sb] = await colourAt(page, toPage({ x: -180, y: 150 }));
    return r > 130 && r > g + 70 && r > b + 70 && sb > 150 && sb > sr + 60;
}

// The interface is laid out on a 1080 x 1920 screen, scaled by the geometric mean of the two ratios around the centre.
const REFERENCE = { width: 1080, height: 1920 };

// A page of the game, which collects what it logs and the errors among that, and is tapped at named places of the
// reference screen, given in `spots` from the centre, y upwards. `title` names it in failures, such as "the first tab".
class GamePage {
    constructor(page, name, title, viewport, spots) {
        Object.assign(this, { page, name, title, viewport, spots, lines: [], problems: [] });
        this.scale = Math.sqrt((viewport.width / REFERENCE.width) * (viewport.height / REFERENCE.height));
        page.on("console", (message) => {
            this.lines.push(message.text());
            if (message.type() === "error")
                this.problems.push(`${name}: ${message.text()}`);
        });
        page.on("pageerror", (error) => this.problems.push(`${name}: ${error}`));
    }

    async open(address) {
        await this.page.goto(address);
        await this.page.waitForFunction(() => document.querySelector("#cover")?.hidden === true, null,
                                        { timeout: 90000 });
        await this.wait(1);
    }

    // A point of the reference screen, from the centre with y upwards, in the page's pixels.
    toPage({ x, y }) {
        return { x: this.viewport.width / 2 + x * this.scale, y: this.viewport.height / 2 - y * this.scale };
    }

    point(name) {
        return this.toPage(this.spots[name]);
    }

    async tap(name) {
        const { x, y } = this.point(name);
        await this.page.touchscreen.tap(x, y);
    }

    async wait(seconds) {
        await this.page.waitForTimeout(seconds * 1000);
    }

    // Waits for a line of the game's log, written after `from` lines.
    async logged(text, from = 0, timeoutSeconds = 30) {
        const deadline = Date.now() + timeoutSeconds * 1000;
        while (!this.lines.slice(from).some((line) => line.includes(text))) {
            if (Date.now() > deadline)
                throw new Failure(`${this.title} did not log "${text}" within ${timeoutSeconds} s; its last lines:\n`
                                  + this.lines.slice(-8).join("\n"));
            await this.wait(0.1);
        }
    }
}

// The end of a test script: a failure is one clear message and a non-zero exit.
function report(promise) {
    promise.catch((error) => {
        console.error(`FAILED: ${error instanceof Failure ? error.message : error.stack}`);
        process.exitCode = 1;
    });
}

module.exports = { Failure, GamePage, findChromium, startServer, withSite, report, measurePicture, rowsOf, near, until,
                   colourAt, showsSettings };
