// The browser build on small phones whose safe area is shorter than the home screen's column, worked by touch: one of
// 360 x 640 with a status bar of 48 px and a navigation bar of 34, and one of 9:16 whose cut-out reaches 48 px down.
// On each, a guest's home screen keeps its coins at the top and its sign-in button at the bottom inside the safe area,
// and touching that button opens the login screen. Any error in the page's console fails it.
//
// Usage: node insets_test.js SERVER SITE
// The browser is the `chromium` on the PATH, or the one that TAVRIN_CHROMIUM names. When TAVRIN_SCREENSHOTS names a
// folder, a picture of each step is saved there.

"use strict";

const path = require("node:path");
const { Failure, withSite, report, rowsOf, near } = require("./site.js");

const SIZE = { width: 360, height: 640 };
const PHONES = [
    { name: "bars", insets: { top: 48, bottom: 34 } },
    { name: "cut-out", insets: { top: 48, bottom: 0 } },
];
// The login screen fits both, so its buttons lie where the layout puts them: in reference pixels from the middle of
// the safe area, y upwards, on a screen that shows a third of a reference pixel a page pixel.
const CANVAS_SCALE = 1 / 3;
const GUEST_BUTTON_Y = -490;

const GOLD = [250, 199, 56];
const GOOGLE_BLUE = [66, 133, 245];

const shots = process.env.TAVRIN_SCREENSHOTS;

// The rows, from the top in page pixels, where at least `least` pixels of the clip are near the colour; null where none.
async function rowsNear(page, clip, colour, least) {
    const rows = await rowsOf(page, await page.screenshot({ clip, scale: "css" }), near(colour), least);
    return rows && { first: clip.y + rows.first, last: clip.y + rows.last };
}

async function homeFitsAndItsLowestButtonWorks(browser, address, { name, insets }) {
    const context = await browser.newContext({ viewport: SIZE, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const errors = [];
    page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
    page.on("pageerror", (error) => errors.push(String(error)));
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    const picture = (step) => shots && page.screenshot({ path: path.join(shots, `insets-${name}-${step}.png`) });
    const safe = { top: insets.top, bottom: SIZE.height - insets.bottom };

    await page.goto(address);
    await page.waitForFunction(() => document.querySelector("#cover")?.hidden === true, null, { timeout: 90000 });
    await page.waitForTimeout(1000);
    await picture("login");
    const middle = (safe.top + safe.bottom) / 2;
    await page.touchscreen.tap(SIZE.width / 2, middle - GUEST_BUTTON_Y * CANVAS_SCALE);
    await page.waitForTimeout(1500);
    await picture("home");

    // The coins hang from the top right corner; the gold sign-in button is the lowest of the buttons.
    const coin = await rowsNear(page, { x: SIZE.width / 2, y: 0, width: SIZE.width / 2, height: SIZE.height / 4 }, GOLD, 3);
    const lowerHalf = { x: SIZE.width / 3, y: SIZE.height / 2, width: SIZE.width / 3, height: SIZE.height / 2 };
    const signIn = await rowsNear(page, lowerHalf, GOLD, lowerHalf.width / 2);
    if (!coin || coin.first < safe.top)
        throw new Failure(`on ${name} the coins lie under the top inset: ${JSON.stringify(coin)}`);
    if (!signIn || signIn.last >= safe.bottom)
        throw new Failure(`on ${name} the sign-in button is not above the bottom inset at ${safe.bottom}: ${JSON.stringify(signIn)}`);

    await page.touchscreen.tap(SIZE.width / 2, (signIn.first + signIn.last) / 2);
    await page.waitForTimeout(1500);
    await picture("login-again");
    const middleBand = { x: SIZE.width / 3, y: SIZE.height / 4, width: SIZE.width / 3, height: SIZE.height / 2 };
    if (!(await rowsNear(page, middleBand, GOOGLE_BLUE, middleBand.width / 2)))
        throw new Failure(`on ${name} touching the sign-in button did not open the login screen`);
    if (errors.length > 0)
        throw new Failure(`on ${name} the page logged errors: ${errors.join("\n")}`);
    await context.close();
}

report(withSite(async () => [], async (browser, address) => {
    for (const phone of PHONES)
        await homeFitsAndItsLowestButtonWorks(browser, address, phone);
    process.stdout.write("on both small phones the home screen lay inside the safe area and its sign-in button worked\n");
}));
