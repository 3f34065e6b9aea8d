// The browser build on an emulated phone whose local storage refuses every write of the game, as a browser does when
// the site's share is used up. The guest's first coins are shown with the notice that progress is not saved, leaving
// the page asks first, and once the storage takes writes again the newest profile is stored without another change;
// leaving then asks nothing.
//
// Usage: node full_storage_test.js SERVER SITE
// When TAVRIN_SCREENSHOTS names a folder, a picture of each step is saved there.

"use strict";

const path = require("node:path");
const { Failure, withSite, report } = require("./site.js");

const PHONE = { width: 390, height: 844 };
const CANVAS_SCALE = Math.sqrt((390 / 1080) * (844 / 1920));
const GUEST_BUTTON_Y = -490;
const TOLD = "The player is told that progress is not saved";
const PROFILE = "tavrin-arena/profile.json";

const shots = process.env.TAVRIN_SCREENSHOTS;

// Runs in the page before the game: the storage is full until the test says otherwise.
function fillStorage() {
    const setItem = Storage.prototype.setItem;
    window.storageIsFull = true;
    Storage.prototype.setItem = function (key, value) {
        if (window.storageIsFull && String(key).startsWith("tavrin-arena/"))
            throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        return setItem.call(this, key, value);
    };
}

// True when the page asked before it was left, which the dialog's dismissal then stops.
async function asksBeforeLeaving(page) {
    let asked = false;
    const onDialog = (dialog) => {
        asked = dialog.type() === "beforeunload";
        dialog.dismiss();
    };
    page.on("dialog", onDialog);
    await page.close({ runBeforeUnload: true });
    await new Promise((resolve) => setTimeout(resolve, 1000));
    page.off("dialog", onDialog);
    return asked && !page.isClosed();
}

async function playOnAFullStorage(browser, address) {
    const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const lines = [];
    page.on("console", (message) => lines.push(message.text()));
    await page.addInitScript(fillStorage);
    const picture = (step) => shots && page.screenshot({ path: path.join(shots, `full-storage-${step}.png`) });
    const stored = () => page.evaluate((name) => localStorage.getItem(name), PROFILE);

    await page.goto(address);
    await page.waitForFunction(() => document.querySelector("#cover")?.hidden === true, null, { timeout: 90000 });
    await page.waitForTimeout(1000);
    await page.touchscreen.tap(PHONE.width / 2, PHONE.height / 2 - GUEST_BUTTON_Y * CANVAS_SCALE);
    await page.waitForTimeout(2000);
    await picture("home");
    if (!lines.some((line) => line.includes(TOLD)))
        throw new Failure(`the player was not told that progress is not saved:\n${lines.join("\n")}`);
    if ((await stored()) !== null)
        throw new Failure("a profile was stored on a full storage");
    if (!(await asksBeforeLeaving(page)))
        throw new Failure("leaving the page with progress unsaved asked nothing");

    await page.evaluate(() => (window.storageIsFull = false));
    await page.waitForTimeout(2500);
    await picture("saved");
    const profile = JSON.parse((await stored()) ?? "null");
    if (profile?.coins !== 300)
        throw new Failure(`once there was room the stored profile was ${JSON.stringify(profile)}, not the 300 coins shown`);
    if (await asksBeforeLeaving(page))
        throw new Failure("leaving the page asked although everything was saved");
    await context.close();
}

report(withSite(async () => [], async (browser, address) => {
    await playOnAFullStorage(browser, address);
    process.stdout.write("a full storage was shown, asked about before leaving, and written once it had room\n");
}));
