// Measures the browser build's frames a second on the home screen against a busy match, side by side in one run, on
// an emulated touch phone with software WebGL and a slowed CPU, as a slow phone draws them. The home screen is
// measured before the match and again after it, so that a figure that drifts during the run shows.
//
// Usage: node menu_frames.js SERVER SITE [SCALE [THROTTLE]]
// SCALE is the device pixel ratio (2 by default) and THROTTLE how many times slower the CPU runs (6 by default).

"use strict";

const path = require("node:path");
const { withSite, report } = require(path.join(__dirname, "../../Tests/Web/site.js"));

const PHONE = { width: 390, height: 844 };
const REFERENCE = { width: 1080, height: 1920 };
const CANVAS_SCALE = Math.sqrt((PHONE.width / REFERENCE.width) * (PHONE.height / REFERENCE.height));
const MEASURED_SECONDS = 10;
// Cards are placed for this long before the match is measured, so that both sides have units on the board.
const FILLING_SECONDS = 45;
// Every full-screen menu that the home screen leads to but the ranked lobby, which would start a match: its button on
// the home screen and the height of its way back.
const MENUS = [
    { name: "shop", button: { x: -230, y: -350 }, back: -570 },
    { name: "deck", button: { x: 230, y: -350 }, back: -545 },
    { name: "quests", button: { x: -230, y: -470 }, back: -545 },
    { name: "trophy-road", button: { x: 230, y: -470 }, back: -655 },
    { name: "guild", button: { x: -230, y: -580 }, back: -655 },
    { name: "friends", button: { x: 230, y: -580 }, back: -640 },
    { name: "leaderboard", button: { x: 0, y: -688 }, back: -650 },
];
const [scale, throttle] = [Number(process.argv[4] ?? 2), Number(process.argv[5] ?? 6)];

// A place of the interface in reference pixels from the centre, y upwards.
function spot(x, y) {
    return { x: PHONE.width / 2 + x * CANVAS_SCALE, y: PHONE.height / 2 - y * CANVAS_SCALE };
}

// With TAVRIN_SCREENSHOTS set, a picture of what was measured is saved there as NAME.png.
async function framesPerSecond(page, cdp, name) {
    if (process.env.TAVRIN_SCREENSHOTS)
        await page.screenshot({ path: path.join(process.env.TAVRIN_SCREENSHOTS, `frames-${name}.png`) });
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
    await page.waitForTimeout(1500);
    const rate = await page.evaluate(async (seconds) => {
        let frames = 0;
        let counting = true;
        const count = () => {
            ++frames;
            if (counting)
                requestAnimationFrame(count);
        };
        requestAnimationFrame(count);
        const start = performance.now();
        await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
        counting = false;
        return frames / ((performance.now() - start) / 1000);
    }, MEASURED_SECONDS);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    return rate;
}

async function tap(page, { x, y }) {
    await page.touchscreen.tap(x, y);
}

// Places a card every second, each on another tile of Blue's home rows.
async function fillTheBoard(page) {
    const hand = [0.14, 0.38, 0.62, 0.86];
    const deadline = Date.now() + FILLING_SECONDS * 1000;
    for (let turn = 0; Date.now() < deadline; ++turn) {
        await tap(page, { x: PHONE.width * hand[turn % hand.length], y: PHONE.height * 0.905 });
        await page.waitForTimeout(200);
        await tap(page, { x: PHONE.width * (0.2 + 0.15 * (turn % 5)), y: PHONE.height * (0.76 + 0.02 * (turn % 3)) });
        await page.waitForTimeout(800);
    }
}

async function main() {
    await withSite(async () => [], async (browser, address) => {
        const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: scale, isMobile: true,
                                                   hasTouch: true });
        const page = await context.newPage();
        const cdp = await context.newCDPSession(page);
        const lines = [];
        page.on("console", (message) => lines.push(message.text()));
        await page.goto(address);
        await page.waitForFunction(() => document.querySelector("#cover")?.hidden === true, null, { timeout: 60000 });
        await page.waitForTimeout(1000);
        await tap(page, spot(0, -490)); // PLAY AS GUEST
        await page.waitForTimeout(1000);
        const homeBefore = await framesPerSecond(page, cdp, "home-before");
        const menus = [];
        for (const { name, button, back } of MENUS) {
            await tap(page, spot(button.x, button.y));
            await page.waitForTimeout(1500);
            menus.push(`${name} ${(await framesPerSecond(page, cdp, name)).toFixed(1)}`);
            await tap(page, spot(0, back));
            await page.waitForTimeout(1000);
        }

        await tap(page, spot(0, -183)); // PRACTICE
        const deadline = Date.now() + 60000;
        while (!lines.some((line) => line.includes("Game started!")) && Date.now() < deadline)
            await page.waitForTimeout(100);
        await fillTheBoard(page);
        const match = await framesPerSecond(page, cdp, "match");

        await tap(page, { x: PHONE.width - 24, y: 22 }); // settings
        await page.waitForTimeout(500);
        await tap(page, spot(0, 0)); // RESIGN
        await page.waitForTimeout(1000);
        await tap(page, spot(178, -224)); // HOME
        await page.waitForTimeout(2000);
        const homeAfter = await framesPerSecond(page, cdp, "home-after");

        const shown = (rate) => rate.toFixed(1);
        console.log(`device scale ${scale}, CPU ${throttle} times slower: home screen ${shown(homeBefore)} and ` +
                    `${shown(homeAfter)} frames a second, busy match ${shown(match)}; ${menus.join(", ")}`);
    });
}

report(main());
