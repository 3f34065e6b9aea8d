// The hosting page around the game, in Chromium: what a phone downloads before the login screen, the progress bar,
// the plain messages for a failed download and for a browser without WebGL, a lost WebGL context that comes back,
// storage that refuses to save, a phone with a notch that is turned on its side, and a wide desktop window with a
// mouse.
//
// Usage: node page_test.js SERVER SITE
// The browser is the `chromium` on the PATH, or the one that TAVRIN_CHROMIUM names. When TAVRIN_SCREENSHOTS names a
// folder, pictures are saved there.

"use strict";

const path = require("node:path");
const { Failure, withSite, report, rowsOf } = require("./site.js");

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const DESKTOP = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };
// As the page is sent to a phone up to its login screen.
const MAX_TRANSFER_BYTES = 1.5e6;

const shots = process.env.TAVRIN_SCREENSHOTS;

async function picture(page, name) {
    if (shots)
        await page.screenshot({ path: path.join(shots, `page-${name}.png`) });
}

// Opens a page with its messages collected; `prepare(context)` may route requests first.
async function openPage(browser, kind, prepare = async () => {}) {
    const context = await browser.newContext(kind);
    await prepare(context);
    const page = await context.newPage();
    const messages = [];
    page.on("console", (message) => messages.push({ type: message.type(), text: message.text() }));
    page.on("pageerror", (error) => messages.push({ type: "pageerror", text: String(error) }));
    return { context, page, messages };
}

async function gameShown(page) {
    await page.waitForFunction(() => document.querySelector("#cover")?.hidden === true, null, { timeout: 90000 });
    await page.waitForTimeout(1000);
}

async function coverMessage(page) {
    await page.waitForFunction(() => !document.querySelector("#cover p").hidden, null, { timeout: 30000 });
    return page.evaluate(() => ({
        text: document.querySelector("#cover p").textContent,
        barHidden: document.querySelector("#cover progress").hidden,
    }));
}

function errorsIn(messages) {
    return messages.filter(({ type }) => type === "error" || type === "pageerror").map(({ text }) => text);
}

// The share of pixels in which two pictures of the same size differ by more than a little.
async function difference(page, first, second) {
    return page.evaluate(async ([a, b]) => {
        const read = async (data) => {
            const image = new Image();
            image.src = `data:image/png;base64,${data}`;
            await image.decode();
            const canvas = new OffscreenCanvas(image.width, image.height);
            const context = canvas.getContext("2d");
            context.drawImage(image, 0, 0);
            return context.getImageData(0, 0, image.width, image.height).data;
        };
        const [x, y] = [await read(a), await read(b)];
        let differing = 0;
        for (let at = 0; at < x.length; at += 4) {
            if ([0, 1, 2].some((c) => Math.abs(x[at + c] - y[at + c]) > 24))
                ++differing;
        }
        return differing / (x.length / 4);
    }, [first.toString("base64"), second.toString("base64")]);
}

// After a while the page shows what it showed `before`, but for a `share` of its pixels, and has logged no error.
async function cameBack(page, messages, before, { name, after, share }) {
    await page.waitForTimeout(1500);
    const now = await page.screenshot();
    await picture(page, name);
    const changed = await difference(page, before, now);
    if (changed > share)
        throw new Failure(`after ${after} ${Math.round(changed * 100)}% of the picture had changed`);
    if (errorsIn(messages).length > 0)
        throw new Failure(`after ${after} the page logged errors: ${errorsIn(messages).join("\n")}`);
}

// The whole download up to the login screen, while the progress bar shows how far it has got.
async function loadsWithinBudget(browser, address) {
    let releaseProgram;
    const programHeld = new Promise((resolve) => (releaseProgram = resolve));
    const { context, page, messages } = await openPage(browser, PHONE, async (context) => {
        await context.route(`${address}game.wasm`, async (route) => {
            await programHeld;
            await route.continue();
        });
    });
    const transfers = [];
    page.on("requestfinished", async (request) => {
        const sizes = await request.sizes();
        transfers.push({ url: request.url(), bytes: sizes.responseBodySize + sizes.responseHeadersSize });
    });
    await page.goto(address);
    // With the program held back the rest has arrived, and the bar shows part of the download.
    await page.waitForFunction(() => {
        const bar = document.querySelector("#cover progress");
        return !bar.hidden && bar.value > 0 && bar.value < 1;
    }, null, { timeout: 30000 });
    await picture(page, "loading");
    releaseProgram();
    await gameShown(page);
    await picture(page, "login");

    const total = transfers.reduce((sum, { bytes }) => sum + bytes, 0);
    const foreign = transfers.filter(({ url }) => !url.startsWith(address));
    if (foreign.length > 0)
        throw new Failure(`the page fetched from elsewhere: ${foreign.map(({ url }) => url).join(", ")}`);
    if (total > MAX_TRANSFER_BYTES)
        throw new Failure(`the page took ${total} bytes to reach its login screen, more than ${MAX_TRANSFER_BYTES}`);
    if (errorsIn(messages).length > 0)
        throw new Failure(`loading logged errors: ${errorsIn(messages).join("\n")}`);
    messages.length = 0;
    process.stdout.write(`transferred up to the login screen: ${total} bytes in ${transfers.length} requests\n`);

    // A lost context comes back, and with it the same picture.
    const before = await page.screenshot();
    await page.evaluate(async () => {
        const lose = document.querySelector("canvas").getContext("webgl").getExtension("WEBGL_lose_context");
        lose.loseContext();
        await new Promise((resolve) => setTimeout(resolve, 500));
        lose.restoreContext();
    });
    await cameBack(page, messages, before, { name: "context-restored", after: "the WebGL context came back", share: 0.02 });
    await context.close();
}

async function failuresArePlain(browser, address) {
    const broken = await openPage(browser, PHONE, (context) => context.route(`${address}game.wasm`,
                                                                              (route) => route.abort("failed")));
    await broken.page.goto(address);
    const download = await coverMessage(broken.page);
    await picture(broken.page, "download-failed");
    if (!/could not be loaded/.test(download.text) || !download.barHidden)
        throw new Failure(`a failed download showed "${download.text}"`);
    await broken.context.close();

    const noWebGl = await openPage(browser, PHONE, (context) => context.addInitScript(() => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
            return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
        };
    }));
    await noWebGl.page.goto(address);
    const webgl = await coverMessage(noWebGl.page);
    await picture(noWebGl.page, "no-webgl");
    if (!/needs WebGL/.test(webgl.text))
        throw new Failure(`a browser without WebGL showed "${webgl.text}"`);
    await noWebGl.context.close();
}

// Storage that refuses every write: the game says so in its log and plays on.
async function refusedStorage(browser, address) {
    const { context, page, messages } = await openPage(browser, PHONE, (context) => context.addInitScript(() => {
        Storage.prototype.setItem = () => {
            throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        };
    }));
    await page.goto(address);
    await gameShown(page);
    const login = await page.screenshot();
    // PLAY AS GUEST, which saves the choice.
    await page.touchscreen.tap(195, 422 + 490 * Math.sqrt((390 / 1080) * (844 / 1920)));
    await page.waitForTimeout(1500);
    await picture(page, "storage-refused");
    const lines = messages.map(({ text }) => text);
    if (!lines.some((line) => line.startsWith("Failed to save preferences:")))
        throw new Failure(`refused storage was not logged; the log:\n${lines.join("\n")}`);
    if (messages.some(({ type }) => type === "pageerror"))
        throw new Failure(`refused storage stopped the page: ${errorsIn(messages).join("\n")}`);
    if ((await difference(page, login, await page.screenshot())) < 0.1)
        throw new Failure("with refused storage the game did not go on from its login screen");
    await context.close();
}

// A phone with a notch and a home bar: the match's bars keep inside the safe area, and turning the phone on its side
// and back leaves the same picture.
async function notchedPhone(browser, address) {
    const insets = { top: 47, bottom: 34 };
    const { context, page, messages } = await openPage(browser, PHONE);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    await page.goto(address);
    await gameShown(page);
    const scale = Math.sqrt((390 / 1080) * ((844 - insets.top - insets.bottom) / 1920));
    const middle = 844 / 2 + (insets.top - insets.bottom) / 2;
    await page.touchscreen.tap(195, middle + 490 * scale);
    await page.waitForTimeout(1500);
    await page.touchscreen.tap(195, middle + 183 * scale);
    await page.waitForTimeout(8000);
    const upright = await page.screenshot();
    await picture(page, "notched-match");

    // The clock's white letters, and the energy bar's yellow.
    const clock = await rowsOf(page, await page.screenshot({ clip: { x: 150, y: 0, width: 90, height: 140 }, scale: "css" }),
                               "r > 235 && g > 235 && b > 235");
    const energy = await rowsOf(page, await page.screenshot({ clip: { x: 0, y: 700, width: 390, height: 144 }, scale: "css" }),
                                "Math.abs(r - 249) < 20 && Math.abs(g - 198) < 20 && Math.abs(b - 56) < 20");
    if (!clock || clock.first < insets.top)
        throw new Failure(`the clock lies under the notch: ${JSON.stringify(clock)}`);
    if (!energy || 700 + energy.last >= 844 - insets.bottom)
        throw new Failure(`the energy bar lies under the home bar: ${JSON.stringify(energy)}`);

    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(1500);
    await picture(page, "notched-turned");
    await page.setViewportSize(PHONE.viewport);
    // The match goes on meanwhile, so its clock and its bars may have moved.
    await cameBack(page, messages, upright, { name: "notched-turned-back", after: "turning the phone and back", share: 0.1 });
    await context.close();
}

// A wide desktop window, worked with the mouse.
async function wideWindow(browser, address) {
    const { context, page, messages } = await openPage(browser, DESKTOP);
    await page.goto(address);
    await gameShown(page);
    await picture(page, "wide-login");
    // The game is a portrait strip in the middle of a wide window, with the page's black on both sides.
    const sides = await page.screenshot({ clip: { x: 0, y: 0, width: 200, height: 720 } });
    const middle = await page.screenshot({ clip: { x: 540, y: 0, width: 200, height: 720 } });
    const lit = await rowsOf(page, sides, "r + g + b >= 30");
    if (lit)
        throw new Failure(`the sides of a wide window are not left empty: rows ${JSON.stringify(lit)} are lit`);
    if ((await difference(page, sides, middle)) < 0.5)
        throw new Failure("the middle of a wide window does not show the game");

    // PLAY AS GUEST, then PRACTICE, with the mouse, into a match drawn in the same strip.
    const scale = Math.sqrt((405 / 1080) * (720 / 1920));
    const click = (y) => page.mouse.click(640, 360 - y * scale);
    await click(-490);
    await page.waitForTimeout(1500);
    await click(-183);
    await page.waitForTimeout(8000);
    await picture(page, "wide-match");
    if (errorsIn(messages).length > 0)
        throw new Failure(`the wide window logged errors: ${errorsIn(messages).join("\n")}`);
    await context.close();
}

report(withSite(async () => [], async (browser, address) => {
    await loadsWithinBudget(browser, address);
    await failuresArePlain(browser, address);
    await refusedStorage(browser, address);
    await notchedPhone(browser, address);
    await wideWindow(browser, address);
    process.stdout.write("the page loaded within its budget, failed plainly, survived a lost context and refused storage, "
                         + "kept a notched phone's bars clear, and kept a wide window's game in the middle\n");
}));
