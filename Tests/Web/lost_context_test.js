// The browser build losing its WebGL context in the middle of a practice match on an emulated phone: while the
// context is gone, the page says that the picture is being restored, rather than showing a black screen without a
// word; once the context is back and the match drawn again, the notice goes. Any error in the page's console fails it.
//
// Usage: node lost_context_test.js SERVER SITE
// The browser is the `chromium` on the PATH, or the one that TAVRIN_CHROMIUM names. When TAVRIN_SCREENSHOTS names a
// folder, a picture of each step is saved there.

"use strict";

const path = require("node:path");
const { Failure, withSite, report, measurePicture } = require("./site.js");

const PHONE = { width: 390, height: 844 };
const NOTICE = "RESTORING THE PICTURE…";
// PLAY AS GUEST, then PRACTICE, in reference pixels from the middle of the screen, y upwards.
const CANVAS_SCALE = Math.sqrt((390 / 1080) * (844 / 1920));
const GUEST_BUTTON_Y = -490;
const PRACTICE_BUTTON_Y = -183;

const shots = process.env.TAVRIN_SCREENSHOTS;

// What the notice shows, or null while it is hidden.
function notice(page) {
    return page.evaluate(() => {
        const element = document.querySelector("#restoring");
        if (!element || element.hidden || getComputedStyle(element).display === "none")
            return null;
        const { left, top, right, bottom } = element.getBoundingClientRect();
        return { text: element.textContent, left, top, right, bottom };
    });
}

// The share of the screen's pixels that are not black.
async function litShare(page) {
    return measurePicture(page, await page.screenshot(), (pixels) => {
        let lit = 0;
        for (let at = 0; at < pixels.length; at += 4)
            lit += pixels[at] + pixels[at + 1] + pixels[at + 2] > 30 ? 1 : 0;
        return lit / (pixels.length / 4);
    });
}

// The extension is offered only while the context is there, so the one found before the loss restores it.
function setContextLost(page, lost) {
    return page.evaluate((lose) => {
        window.contextSwitch ??= document.querySelector("canvas").getContext("webgl").getExtension("WEBGL_lose_context");
        if (lose)
            window.contextSwitch.loseContext();
        else
            window.contextSwitch.restoreContext();
    }, lost);
}

async function lostInAMatch(browser, address) {
    const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const errors = [];
    page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
    page.on("pageerror", (error) => errors.push(String(error)));
    const picture = (step) => shots && page.screenshot({ path: path.join(shots, `lost-context-${step}.png`) });
    const tap = (y) => page.touchscreen.tap(PHONE.width / 2, PHONE.height / 2 - y * CANVAS_SCALE);

    await page.goto(address);
    await page.waitForFunction(() => document.querySelector("#cover")?.hidden === true, null, { timeout: 90000 });
    await page.waitForTimeout(1000);
    await tap(GUEST_BUTTON_Y);
    await page.waitForTimeout(1500);
    await tap(PRACTICE_BUTTON_Y);
    await page.waitForTimeout(6000);
    await picture("match");
    if (await notice(page))
        throw new Failure("the notice of a lost picture shows while the picture is there");

    await setContextLost(page, true);
    // As long as the browser keeps the context, the notice stays.
    await page.waitForTimeout(2500);
    await picture("lost");
    const shown = await notice(page);
    if (!shown || shown.text !== NOTICE)
        throw new Failure(`with the context lost the page showed ${JSON.stringify(shown)}, not "${NOTICE}"`);
    if (shown.left < 0 || shown.top < 0 || shown.right > PHONE.width || shown.bottom > PHONE.height)
        throw new Failure(`the notice does not fit on the phone: ${JSON.stringify(shown)}`);

    await setContextLost(page, false);
    await page.waitForTimeout(1500);
    await picture("restored");
    if (await notice(page))
        throw new Failure("the notice stayed after the picture came back");
    const lit = await litShare(page);
    if (lit < 0.5)
        throw new Failure(`after the context came back only ${Math.round(lit * 100)}% of the screen was drawn`);
    if (errors.length > 0)
        throw new Failure(`the page logged errors: ${errors.join("\n")}`);
    await context.close();
}

report(withSite(async () => [], async (browser, address) => {
    await lostInAMatch(browser, address);
    process.stdout.write("a lost context was announced on the page until the match was drawn again\n");
}));
